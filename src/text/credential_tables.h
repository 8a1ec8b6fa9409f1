#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The credential cipher's two tables. The program and the service server both encode and decode
// credential values, so these are the one copy of the tables: changing a single entry makes every
// stored password and every account on the server unreadable.

namespace quelda {

inline constexpr std::size_t kCipherTableRows = 10;
inline constexpr std::size_t kBitsPerByte = 8;
inline constexpr std::size_t kTranspositionWidth = 10;

// P: each row is a permutation of 1..8. Bit j (1 = most significant) of an enciphered byte is
// bit P[row][j] of the byte before.
inline constexpr std::array<std::array<std::uint8_t, kBitsPerByte>, kCipherTableRows>
    kBitPermutationTable = {{
        {2, 6, 5, 7, 8, 1, 4, 3},
        {7, 3, 4, 8, 6, 5, 1, 2},
        {3, 1, 4, 2, 7, 5, 8, 6},
        {1, 3, 6, 2, 5, 4, 7, 8},
        {2, 4, 5, 6, 7, 1, 8, 3},
        {4, 3, 8, 6, 1, 2, 5, 7},
        {6, 5, 2, 7, 4, 1, 8, 3},
        {4, 3, 1, 8, 7, 5, 2, 6},
        {3, 1, 8, 4, 5, 6, 2, 7},
        {2, 4, 3, 8, 7, 1, 6, 5},
    }};

// Q: each row is a permutation of 1..10, the order in which the columns of a block (positions
// c, c + 10, c + 20, ...) are read out.
inline constexpr std::array<std::array<std::uint8_t, kTranspositionWidth>, kCipherTableRows>
    kTranspositionTable = {{
        {7, 1, 4, 8, 6, 2, 5, 10, 3, 9},
        {5, 4, 1, 2, 6, 10, 8, 3, 7, 9},
        {5, 10, 4, 1, 6, 8, 9, 2, 7, 3},
        {10, 4, 8, 6, 7, 2, 1, 3, 5, 9},
        {6, 4, 10, 7, 5, 2, 3, 8, 9, 1},
        {4, 7, 6, 5, 8, 2, 1, 3, 10, 9},
        {3, 8, 5, 7, 9, 6, 2, 4, 10, 1},
        {3, 1, 2, 10, 4, 9, 7, 6, 5, 8},
        {5, 7, 3, 6, 1, 10, 4, 2, 8, 9},
        {2, 4, 3, 9, 5, 10, 6, 7, 1, 8},
    }};

// The row (1..10) that a key byte selects: the byte reduced by 10 while it is above 10, so 1..10
// give rows 1..10, 11 gives 1 and 255 gives 5. A zero byte, which no normalised name contains,
// counts as 10 so that every byte selects a row.
constexpr std::size_t CipherRowOf(std::uint8_t key_byte) {
  return key_byte == 0 ? kCipherTableRows : (key_byte - 1u) % kCipherTableRows + 1u;
}

namespace cipher_table_checks {

template <std::size_t N>
constexpr bool IsPermutationOfOneToN(const std::array<std::uint8_t, N>& row) {
  std::array<bool, N + 1> seen{};
  for (std::uint8_t entry : row) {
    if (entry < 1 || entry > N || seen[entry]) return false;
    seen[entry] = true;
  }
  return true;
}

template <std::size_t Rows, std::size_t N>
constexpr bool AllRowsArePermutations(const std::array<std::array<std::uint8_t, N>, Rows>& table) {
  for (const auto& row : table)
    if (!IsPermutationOfOneToN(row)) return false;
  return true;
}

static_assert(AllRowsArePermutations(kBitPermutationTable), "every row of P permutes 1..8");
static_assert(AllRowsArePermutations(kTranspositionTable), "every row of Q permutes 1..10");

}  // namespace cipher_table_checks

}  // namespace quelda

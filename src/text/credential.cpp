/*
 * Enciphers text into an upper-case hex credential and back, using a key whose second and third
 * bytes choose a bit-order row and a column-order row. Encoding prefixes the text with its 4-byte
 * length. The message is split into 1024-byte blocks, and each block is transposed by columns,
 * then substituted byte by byte (minus a key byte, then bit-permuted). Decoding reads lenient hex
 * and undoes each block in the reverse order, substitution first. The key bytes restart at the
 * beginning of every block.
 */
#include "text/credential.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/trim.h"
#include "text/credential_tables.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The key as the cipher sees it: its bytes and the two table rows they choose.
struct CipherKey {
  std::string_view bytes;
  const std::array<std::uint8_t, kBitsPerByte>* bit_order;
  const std::array<std::uint8_t, kTranspositionWidth>* column_order;

  // The counter is the index within the block. The key repeats cyclically: a 3-byte key gives
  // bytes 0,1,2,0,1,2 and so on.
  std::uint8_t ByteAt(std::size_t counter) const {
    return static_cast<std::uint8_t>(bytes[counter % bytes.size()]);
  }
};

std::optional<CipherKey> MakeCipherKey(std::string_view key) {
  // Keys shorter than 3 bytes are refused; index 1 and index 2 below need them.
  if (key.size() < kMinCredentialKeyLength) return std::nullopt;
  const std::size_t bit_row = CipherRowOf(static_cast<std::uint8_t>(key[1]));
  const std::size_t column_row = CipherRowOf(static_cast<std::uint8_t>(key[2]));
  return CipherKey{key, &kBitPermutationTable[bit_row - 1], &kTranspositionTable[column_row - 1]};
}

bool BitAt(std::uint8_t value, std::size_t position_from_top) {
  // Positions run from 1, the top bit, to 8, the lowest bit: position 1 reads bit 7.
  return (value >> (kBitsPerByte - position_from_top)) & 1u;
}

std::uint8_t WithBitAt(std::uint8_t value, std::size_t position_from_top) {
  return static_cast<std::uint8_t>(value | (1u << (kBitsPerByte - position_from_top)));
}

// Calls visit(position) for every 0-based position of a block of `size` bytes in transposed order:
// column by column as the key's row of Q lists them, each column from top to bottom.
template <typename Visit>
void ForEachTransposedPosition(const CipherKey& key, std::size_t size, Visit visit) {
  // For a column c, the positions visited are c-1, c-1+W, c-1+2W and so on, up to the block size.
  // Every position is visited exactly once only when the row lists each column from 1 to W once.
  for (std::uint8_t column : *key.column_order)
    for (std::size_t position = column - 1u; position < size; position += kTranspositionWidth)
      visit(position);
}

std::uint8_t SubstituteByte(std::uint8_t plain, std::uint8_t key_byte, const CipherKey& key) {
  // Subtraction wraps modulo 256. Bit j of the result is taken from the shifted byte's bit at the
  // position listed for j.
  const auto shifted = static_cast<std::uint8_t>(plain - key_byte);
  std::uint8_t result = 0;
  for (std::size_t j = 1; j <= kBitsPerByte; ++j)
    if (BitAt(shifted, (*key.bit_order)[j - 1])) result = WithBitAt(result, j);
  return result;
}

std::uint8_t UnsubstituteByte(std::uint8_t enciphered, std::uint8_t key_byte,
                              const CipherKey& key) {
  std::uint8_t shifted = 0;
  for (std::size_t j = 1; j <= kBitsPerByte; ++j)
    if (BitAt(enciphered, j)) shifted = WithBitAt(shifted, (*key.bit_order)[j - 1]);
  return static_cast<std::uint8_t>(shifted + key_byte);
}

void EncipherBlock(const std::uint8_t* block, std::size_t size, const CipherKey& key, Bytes& out) {
  const std::size_t start = out.size();
  ForEachTransposedPosition(key, size,
                            [&](std::size_t position) { out.push_back(block[position]); });
  // The key byte follows the output index, after transposition, which matches DecipherBlock
  // reading the block in order.
  for (std::size_t i = 0; i < size; ++i)
    out[start + i] = SubstituteByte(out[start + i], key.ByteAt(i), key);
}

void DecipherBlock(const std::uint8_t* block, std::size_t size, const CipherKey& key, Bytes& out) {
  Bytes transposed(size);
  for (std::size_t i = 0; i < size; ++i)
    transposed[i] = UnsubstituteByte(block[i], key.ByteAt(i), key);
  const std::size_t start = out.size();
  out.resize(start + size);
  // The deciphered bytes are written back to the positions in the same visiting order the encipher
  // step read them from.
  std::size_t next = 0;
  ForEachTransposedPosition(
      key, size, [&](std::size_t position) { out[start + position] = transposed[next++]; });
}

template <typename BlockCipher>
Bytes ApplyByBlocks(const Bytes& message, const CipherKey& key, BlockCipher cipher) {
  Bytes out;
  out.reserve(message.size());
  for (std::size_t start = 0; start < message.size(); start += kCredentialBlockSize) {
    // Only the last block can be shorter. A 2500-byte message gives blocks of 1024, 1024 and 452.
    const std::size_t size = std::min(kCredentialBlockSize, message.size() - start);
    cipher(message.data() + start, size, key, out);
  }
  return out;
}

Bytes WithLengthPrefix(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  Bytes message;
  message.reserve(kCredentialLengthPrefixSize + text.size());
  for (std::size_t i = 0; i < kCredentialLengthPrefixSize; ++i)
    message.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  message.insert(message.end(), text.begin(), text.end());
  return message;
}

std::uint32_t LengthPrefixOf(const Bytes& message) {
  std::uint32_t length = 0;
  // The caller must pass at least 4 bytes; DecodeCredential checks this first.
  for (std::size_t i = 0; i < kCredentialLengthPrefixSize; ++i)
    length |= static_cast<std::uint32_t>(message[i]) << (8 * i);
  return length;
}

std::string ToUpperHex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

std::optional<std::uint8_t> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

// Two characters at a time; a pair that is not a hexadecimal number is skipped, and a lone last
// character counts as a one-digit number.
Bytes FromLenientHex(std::string_view hex) {
  Bytes bytes;
  bytes.reserve(hex.size() / 2 + 1);
  // Example: "4G1F" skips "4G" and gives 0x1F; "ABC" gives 0xAB, then 0x0C.
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::string_view pair = hex.substr(i, 2);
    std::uint8_t value = 0;
    bool is_number = true;
    for (char c : pair) {
      const auto digit = HexDigitValue(c);
      if (!digit)
        is_number = false;
      else
        value = static_cast<std::uint8_t>(value * 16 + *digit);
    }
    if (is_number) bytes.push_back(value);
  }
  return bytes;
}

}  // namespace

std::string NormaliseUserName(std::string_view user_name) {
  while (!user_name.empty() && IsBlankOrControl(user_name.front())) user_name.remove_prefix(1);
  while (!user_name.empty() && IsBlankOrControl(user_name.back())) user_name.remove_suffix(1);
  std::string normalised;
  normalised.reserve(user_name.size());
  for (char c : user_name) {
    // After trimming, only the space character is removed from inside the name.
    if (c == ' ') continue;
    normalised.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return normalised;
}

std::string EncodeCredential(std::string_view text, std::string_view key) {
  const auto cipher_key = MakeCipherKey(key);
  if (!cipher_key) return {};
  // The result has two hex digits per byte: 2 x (4 + text length) in all.
  return ToUpperHex(ApplyByBlocks(WithLengthPrefix(text), *cipher_key, EncipherBlock));
}

std::string DecodeCredential(std::string_view hex, std::string_view key) {
  const auto cipher_key = MakeCipherKey(key);
  if (!cipher_key) return {};
  const Bytes enciphered = FromLenientHex(hex);
  // Fewer than 4 bytes cannot hold the length prefix.
  if (enciphered.size() < kCredentialLengthPrefixSize) return {};
  const Bytes message = ApplyByBlocks(enciphered, *cipher_key, DecipherBlock);
  // Rejects a prefix that claims more bytes than arrived.
  if (message.size() < LengthPrefixOf(message)) return {};
  return std::string(message.begin() + kCredentialLengthPrefixSize, message.end());
}

}  // namespace quelda

#pragma once

#include <csetjmp>
// jpeglib.h uses size_t and FILE without declaring them.
#include <cstddef>
#include <cstdio>
// clang-format off: must follow the two above
#include <jpeglib.h>
// clang-format on

namespace quelda {

// libjpeg's error manager for the codecs. libjpeg's default ends the process on any error; this
// one jumps back to the setjmp in `jump` with the message kept in `message`. Warnings are not
// printed, only noted.
//
// The function that calls setjmp must keep everything that has a destructor outside its own
// frame (in a state object owned by its caller), since longjmp runs no destructors.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool data_ended = false;  // the input ran out and libjpeg padded it with an end marker
};

// Fills in `errors` and returns the pointer to assign to the codec's `err` field.
jpeg_error_mgr* AttachJpegErrors(JpegErrors& errors);

// Stops the running libjpeg call the same way an error inside libjpeg does.
[[noreturn]] void AbortJpeg(j_common_ptr codec, const char* why);

}  // namespace quelda

#include "codecs/jpeg_errors.h"

#include <jerror.h>

#include <cstring>

namespace quelda {

namespace {

constexpr int kWarningLevel = -1;

JpegErrors& ErrorsOf(j_common_ptr codec) { return *reinterpret_cast<JpegErrors*>(codec->err); }

[[noreturn]] void JumpOnError(j_common_ptr codec) {
  JpegErrors& errors = ErrorsOf(codec);
  (*codec->err->format_message)(codec, errors.message);
  std::longjmp(errors.jump, 1);
}

// Trace messages (levels 0 and up) are dropped; warnings about damaged data are counted, and the
// one about a file cut short is remembered for the caller.
void NoteMessage(j_common_ptr codec, int level) {
  if (level != kWarningLevel) return;
  JpegErrors& errors = ErrorsOf(codec);
  ++errors.manager.num_warnings;
  if (errors.manager.msg_code == JWRN_JPEG_EOF) errors.data_ended = true;
}

void PrintNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* AttachJpegErrors(JpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
  manager->error_exit = JumpOnError;
  manager->emit_message = NoteMessage;
  manager->output_message = PrintNothing;
  return manager;
}

void AbortJpeg(j_common_ptr codec, const char* why) {
  JpegErrors& errors = ErrorsOf(codec);
  std::strncpy(errors.message, why, sizeof errors.message - 1);
  std::longjmp(errors.jump, 1);
}

}  // namespace quelda

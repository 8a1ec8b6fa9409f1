#pragma once

#include <filesystem>

namespace quelda::server::testing {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool WriteSelfSignedCertificate(const std::filesystem::path& certificate,
                                const std::filesystem::path& key);

}  // namespace quelda::server::testing

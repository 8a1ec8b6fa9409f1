#include "server/self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace quelda::server::testing {

bool WriteSelfSignedCertificate(const std::filesystem::path& certificate,
                                const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x509 = X509_new();
  bool ok = pkey && x509;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -60);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 60 * 60);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as the issuer is what makes the certificate self-signed.
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    X509_EXTENSION* altName =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    ok = altName && X509_add_ext(x509, altName, -1) == 1 && X509_sign(x509, pkey, EVP_sha256()) > 0;
    // X509_add_ext keeps its own copy, so the extension is freed here whether or not adding it
    // worked.
    X509_EXTENSION_free(altName);
  }
  if (ok) {
    // Only the certificate's folder is created; the key's folder must already exist.
    std::filesystem::create_directories(certificate.parent_path());
    FILE* certificateFile = std::fopen(certificate.c_str(), "w");
    FILE* keyFile = std::fopen(key.c_str(), "w");
    ok = certificateFile && keyFile && PEM_write_X509(certificateFile, x509) == 1 &&
         PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certificateFile) std::fclose(certificateFile);
    if (keyFile) std::fclose(keyFile);
  }
  X509_free(x509);
  EVP_PKEY_free(pkey);
  return ok;
}

}  // namespace quelda::server::testing

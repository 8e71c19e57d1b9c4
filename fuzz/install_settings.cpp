// Fuzz target: the installation settings file (its text and line checks,
// the checks of the certificate page's host and template) and the
// certificate link made from them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/certificate_link.h"
#include "online/install_settings.h"
#include "platform/debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Nearly every input is a file the reader complains about; said on
  // standard error each time, the complaints would bury the fuzzer's own
  // output (gigabytes in minutes). They still reach the capture.
  static const bool quiet = (EDebugSetEcho(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  SInstallSettings settings = ParseInstallSettingsFile("fuzz", text);
  SCertificateLinkInput input;
  input.guid = CString(L"{0F0E0D0C-0B0A-0908-0706-050403020100}");
  input.name = CString(L"Zo\u00EB");
  input.page = settings.CertificatePage();
  input.checkTemplate = settings.certificateTemplate;
  SCertificateLink link;
  MakeCertificateLink(input, &link);
  // The complaints are kept only while their input runs: kept from input to
  // input, each input would leave allocations behind, and the fuzzer would
  // search for a leak after nearly every one.
  EDebugClearCapture();
  return 0;
}

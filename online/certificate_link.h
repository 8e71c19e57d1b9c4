// The certificate link: an Internet-shortcut file that names the maker's
// certificate page with the player's identity in its query. Made here as a
// pure function of its inputs, so its exact bytes can be checked; the
// diploma screen writes it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/cstring.h"

struct SCertificateLinkInput {
  int32_t num = 1;             // 1 training diploma, 2 assessment diploma
  CString guid;                // the installation's GUID text
  int32_t userIndex = 1;       // the player's profile index
  CString name;                // the player's name
  std::string page;            // "http://host/kestrotq/index.php"
  std::string checkTemplate;   // the 29 characters with %s, %d, %s
};

struct SCertificateLink {
  CString fileName;
  std::string content;  // 8-bit text
};

// The GUID's letters and digits (upper-cased, at most its first 128
// characters), each XOR k, then k as "%02d"; k is the user index when it is
// 0..255, else 1.
std::string ScrambleGuid(const CString& guid, int32_t userIndex);
// "KestroTQ <name> Certificate <num>.url" with every path separator and
// every character a file name cannot hold removed from the name;
// "KestroTQ.url" for another num.
CString CertificateFileName(int32_t num, const CString& name);
// False when the GUID or the page is empty.
bool MakeCertificateLink(const SCertificateLinkInput& input, SCertificateLink* out);

// The certificate link as a plain function: the scrambled GUID, the file
// name, and the file's exact bytes for a fixed GUID, name and template
// (worked out by hand: the name's 8-bit text, the low byte of each
// character, percent-encoded; the check value the zlib CRC-32 of the
// template filled with those same bytes, as a signed number).
#include <gtest/gtest.h>

#include <string>

#include "online/certificate_link.h"

namespace {

const CString kGuid(L"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}");

TEST(CertificateLinkTest, ScrambledGuidEndsWithTheKey) {
  struct Case {
    const char* what;
    int32_t userIndex;
    std::string expected;
  } cases[] = {
      {"user 3", 3, "3B2A1@0G7F6E54;:BA@GFE32107654;:03"},
      {"user 0 keeps the text", 0, "0A1B2C3D4E5F6789ABCDEF012345678900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScrambleGuid(kGuid, c.userIndex), c.expected);
  }
  // Above 255 (and below 0) the key is 1.
  for (int32_t index : {256, 1000, -4}) {
    std::string scrambled = ScrambleGuid(kGuid, index);
    EXPECT_EQ(scrambled.substr(scrambled.size() - 2), "01") << index;
  }
}

TEST(CertificateLinkTest, FileNameCanOnlyNameAFileInItsFolder) {
  struct Case {
    const char* what;
    int32_t num;
    const wchar_t* name;
    const wchar_t* expected;
  } cases[] = {
      {"training", 1, L"Ann", L"KestroTQ Ann Certificate 1.url"},
      {"assessment", 2, L"Ann", L"KestroTQ Ann Certificate 2.url"},
      {"separators", 1, L"../../etc/x\\y", L"KestroTQ ....etcxy Certificate 1.url"},
      {"invalid characters", 2, L"A:*?\"<>|\nB", L"KestroTQ AB Certificate 2.url"},
      {"non-ASCII kept", 1, L"Zo\u00EB", L"KestroTQ Zo\u00EB Certificate 1.url"},
      {"another number", 3, L"Ann", L"KestroTQ.url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::wstring(CertificateFileName(c.num, CString(c.name)).GetString()), c.expected);
  }
}

// The page checks the name value's bytes against the check value: both
// come from the same 8-bit text, the low byte of each character.
TEST(CertificateLinkTest, FileBytesForAFixedInput) {
  struct Case {
    const char* what;
    const wchar_t* name;
    const char* nameValue;
    const char* flag;  // the CRC-32 of "cert:<GUID>;num:1;name:<bytes>;tovali"
  } cases[] = {
      {"ASCII", L"Ann", "Ann", "1597115201"},
      // The bytes 'Z' 'o' 0xEB ' ' 'K', not the two UTF-8 bytes of the e.
      {"a Latin-1 letter", L"Zo\u00EB K", "Zo%EB%20K", "415951569"},
      // U+0141 gives 0x41, a plain 'A'; U+20AC gives 0xAC.
      {"beyond Latin-1", L"\u0141u\u20AC", "Au%AC", "1227134887"},
  };
  SCertificateLinkInput input;
  input.num = 1;
  input.guid = kGuid;
  input.userIndex = 3;
  input.page = "http://certs.example.org/kestrotq/index.php";
  input.checkTemplate = "cert:%s;num:%d;name:%s;tovali";
  ASSERT_EQ(input.checkTemplate.size(), 29u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input.name = CString(c.name);
    SCertificateLink link;
    ASSERT_TRUE(MakeCertificateLink(input, &link));
    EXPECT_EQ(std::wstring(link.fileName.GetString()), std::wstring(L"KestroTQ ") + c.name + L" Certificate 1.url");
    EXPECT_EQ(link.content, std::string("[InternetShortcut]\r\n"
                                        "URL=http://certs.example.org/kestrotq/index.php"
                                        "?guid=3B2A1%400G7F6E54%3B%3ABA%40GFE32107654%3B%3A03&num=1&name=") +
                                c.nameValue + "&flag=" + c.flag + "\r\n");
  }
}

TEST(CertificateLinkTest, NothingWithoutGuidPageOrTemplate) {
  SCertificateLinkInput input;
  input.guid = kGuid;
  input.name = CString(L"Ann");
  input.page = "http://h/kestrotq/index.php";
  input.checkTemplate = "cert:%s;num:%d;name:%s;tovali";
  SCertificateLink link;
  SCertificateLinkInput noGuid = input;
  noGuid.guid = CString();
  SCertificateLinkInput noPage = input;
  noPage.page.clear();
  SCertificateLinkInput noTemplate = input;
  noTemplate.checkTemplate.clear();
  EXPECT_FALSE(MakeCertificateLink(noGuid, &link));
  EXPECT_FALSE(MakeCertificateLink(noPage, &link));
  EXPECT_FALSE(MakeCertificateLink(noTemplate, &link));
  EXPECT_TRUE(MakeCertificateLink(input, &link));
}

}  // namespace

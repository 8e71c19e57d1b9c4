// The microblog client: see web_microblog.h.
#include "online/web_microblog.h"

#include <cstdio>
#include <vector>

#include "foundation/narrow_string.h"
#include "platform/codecs.h"
#include "platform/net.h"

std::string MicroblogStatusPath(const wchar_t* message, const std::string& productPage) {
  CString text(message != nullptr ? message : L"");
  text.Replace(L"\\n", L"\n");
  if (text.Find(L"@URL") >= 0) {
    CString page = Utf8ToCString(productPage.c_str());
    CString replacement;
    replacement.Format(L"(%ls )", page.GetString());
    text.Replace(L"@URL", replacement.GetString());
  }
  static const char kPrefix[] = "/statuses/update.xml?source=KestroTQ&status=";
  CUtf8String utf8(text);
  std::vector<char> encoded(EWebRequest::kPathSize);
  // The path and its terminating zero fit 511 bytes: at most 466 encoded
  // bytes after the 44-byte prefix.
  size_t room = encoded.size() - 1 - (sizeof kPrefix - 1);
  int n = EUrlEncode(encoded.data(), static_cast<uint32_t>(room), utf8.GetText());
  if (n < 0) return std::string();
  return kPrefix + std::string(encoded.data(), static_cast<size_t>(n));
}

CeWeb_Twitter::CeWeb_Twitter() : CeWeb_Twitter(LoadInstallSettings()) {}

CeWeb_Twitter::CeWeb_Twitter(const SInstallSettings& settings)
    : CeWebBase(WEB_CLIENT_MICROBLOG), m_Settings(settings) {
  m_strName = L"Twitter";
  m_pszKey = "twitter";
}

int CeWeb_Twitter::Publish(const wchar_t* message, const SPublishInfo* info) {
  int result = CeWebBase::Publish(message, info);
  if (result != 0) return result;
  if (m_pLink == nullptr) return -1;
  std::string path = MicroblogStatusPath(message, m_Settings.productPage);
  EWebRequest request;
  request.SetHost(m_Settings.microblogHost.c_str());
  request.SetPort(80);
  CUtf8String login(m_strLogin);
  CUtf8String password(m_strPassword);
  // A request without its path, or with an overlong login or password, is
  // refused by the connection: the player sees "cannot connect", and
  // nothing cut short is ever posted.
  if (path.empty()) {
    std::fprintf(stderr, "tovali: the post is too long for the microblogging service\n");
  } else {
    request.SetPath(path.c_str());
  }
  if (request.SetUser(login.GetText()) == 0 || request.SetPassword(password.GetText()) == 0) {
    std::fprintf(stderr, "tovali: the login or password for the microblogging service is too long\n");
  }
  return SendRequest(request);
}

int CeWeb_Twitter::OnPublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
  int result = TakePublishEvent(connId, client, kind, value, data);
  // The player confirms the login before every post.
  if (result == 2) m_nValid = 0;
  return result != 0 ? 1 : 0;
}

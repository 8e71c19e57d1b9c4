// The installation settings: the certificate page is offered only with a
// host and a template that cannot steer the link elsewhere, the services'
// hosts, account and check template only in a usable form; the file comes
// from --config, else the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "online/install_settings.h"
#include "platform/options.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

constexpr const char* kTemplate = "cert:%s;num:%d;name:%s;tovali";

TEST(InstallSettingsTest, HostAndTemplateAreChecked) {
  struct Case {
    const char* what;
    std::string text;
    std::string page;  // empty: no links offered
  } cases[] = {
      {"both", std::string("certificate_host = certs.example.org\ncertificate_template = ") + kTemplate,
       "http://certs.example.org/kestrotq/index.php"},
      {"host with port", std::string("certificate_host = h.example:8080\ncertificate_template = ") + kTemplate,
       "http://h.example:8080/kestrotq/index.php"},
      {"no template", "certificate_host = certs.example.org", ""},
      {"no host", std::string("certificate_template = ") + kTemplate, ""},
      {"host with a path", std::string("certificate_host = evil.example/x?\ncertificate_template = ") + kTemplate,
       ""},
      {"host with user", std::string("certificate_host = a@b\ncertificate_template = ") + kTemplate, ""},
      {"template with %n", "certificate_host = h\ncertificate_template = %s%n%d%s", ""},
      {"template out of order", "certificate_host = h\ncertificate_template = %d;%s;%s", ""},
      {"template with %%", "certificate_host = h\ncertificate_template = 100%% %s %d %s", "http://h/kestrotq/index.php"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseInstallSettingsText(c.text).CertificatePage(), c.page);
  }
}

TEST(InstallSettingsTest, ServiceSettingsAreChecked) {
  SInstallSettings none = ParseInstallSettingsText("");
  EXPECT_EQ(none.scoreUser, "KestroTQ2") << "the built-in account name is only a default";
  EXPECT_TRUE(none.scorePassword.empty()) << "no password is built in";
  EXPECT_TRUE(none.scoreHost.empty());
  struct Case {
    const char* what;
    const char* text;
    std::string SInstallSettings::*field;
    const char* value;  // what is kept; empty: refused
  } cases[] = {
      {"https host", "score_host = https://scores.example", &SInstallSettings::scoreHost, "https://scores.example"},
      {"host and port", "microblog_host = 127.0.0.1:8080", &SInstallSettings::microblogHost, "127.0.0.1:8080"},
      {"host with a path", "score_host = scores.example/x", &SInstallSettings::scoreHost, ""},
      {"host with user", "microblog_host = u@m.example", &SInstallSettings::microblogHost, ""},
      {"check template", "score_check_template = a%sb%dc%dd%d", &SInstallSettings::scoreCheckTemplate,
       "a%sb%dc%dd%d"},
      {"check template with %n", "score_check_template = %s%n%d%d%d", &SInstallSettings::scoreCheckTemplate, ""},
      {"check template missing one", "score_check_template = %s%d%d", &SInstallSettings::scoreCheckTemplate, ""},
      {"product page", "product_page = https://tovali.example/", &SInstallSettings::productPage,
       "https://tovali.example/"},
      {"product page with a blank", "product_page = a b", &SInstallSettings::productPage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseInstallSettingsText(c.text).*c.field, c.value);
  }
  // An account longer than a request holds is refused, not cut.
  EXPECT_EQ(ParseInstallSettingsText("score_user = " + std::string(128, 'u')).scoreUser, "KestroTQ2");
  EXPECT_EQ(ParseInstallSettingsText("score_user = " + std::string(127, 'u')).scoreUser, std::string(127, 'u'));
  EXPECT_EQ(FormatScoreCheck("%s;%d;%d;%d;100%%", "{G}", 980, 1, 11), "{G};980;1;11;100%");
  EXPECT_EQ(FormatScoreCheck(std::string(200, 'x'), "", 0, 0, 0).size(), 127u);
}

class InstallSettingsFileTest : public GuiFixture {
 protected:
  void TearDown() override {
    EGetProcessOptions().configPath.clear();
    GuiFixture::TearDown();
  }
  void Write(const std::string& path, const std::string& host) {
    std::ofstream(path) << "certificate_host = " << host << "\ncertificate_template = " << kTemplate << "\n";
  }
};

TEST_F(InstallSettingsFileTest, ConfigOptionWinsOverTheDataFolder) {
  EXPECT_TRUE(LoadInstallSettings().CertificatePage().empty());
  Write(DataDir() + "tovali.conf", "data.example");
  EXPECT_EQ(LoadInstallSettings().certificateHost, "data.example");
  Write(DataDir() + "other.conf", "option.example");
  EGetProcessOptions().configPath = DataDir() + "other.conf";
  EXPECT_EQ(LoadInstallSettings().certificateHost, "option.example");
}

// A file that is there but cannot be used is said on standard error, with
// what was ignored; a missing file is no fault.
TEST_F(InstallSettingsFileTest, AnUnusableFileIsReported) {
  const std::string path = DataDir() + "tovali.conf";
  struct Case {
    const char* what;
    std::string content;  // "<folder>": a folder at the name
    const char* said;     // empty: nothing said
    const char* host;     // the certificate host taken
  } cases[] = {
      {"usable", "certificate_host = a.example\n# comment\n", "", "a.example"},
      {"a folder", "<folder>", "cannot be read", ""},
      {"not text", std::string("certificate_host = a.example\n\0\x01", 31), "not UTF-8 text", ""},
      {"not UTF-8", "certificate_host = a.example\n\xFF\xFE\n", "not UTF-8 text", ""},
      {"a line without =", "certificate_host = a.example\ncertificate_template\n", "line 2 of", "a.example"},
      {"a misspelt name", "\xEF\xBB\xBF" "certificate_host = a.example\ncertifcate_template = x\n",
       "(\"certifcate_template\")", "a.example"},
      {"a bad value", "certificate_host = a/b\n", "\"certificate_host\" is not usable", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path);
    if (c.content == "<folder>") {
      std::filesystem::create_directory(path);
    } else {
      std::ofstream(path, std::ios::binary) << c.content;
    }
    testing::internal::CaptureStderr();
    SInstallSettings settings = LoadInstallSettings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.certificateHost, c.host);
    if (*c.said == '\0') {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
  }
  std::filesystem::remove_all(path);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadInstallSettings().certificateHost.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no file is no fault";
}

// Every web client reads the file as it is made, at each profile load: a bad
// line is said by the first read, not once per reader, yet a file changed
// since is said again.
TEST_F(InstallSettingsFileTest, AFaultIsSaidOnceForTheSameFile) {
  const std::string path = DataDir() + "tovali.conf";
  struct Step {
    const char* what;
    const char* content;  // null: the file as it was
    bool said;
  } steps[] = {
      {"first read", "certificate_host = a.example\nbogus\n", true},
      {"second read", nullptr, false},
      {"third read", nullptr, false},
      {"changed", "certificate_host = b.example\nbogus\n", true},
      {"read after the change", nullptr, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.content != nullptr) std::ofstream(path, std::ios::binary) << step.content;
    testing::internal::CaptureStderr();
    SInstallSettings settings = LoadInstallSettings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(settings.certificateHost.empty()) << "the settings are read all the same";
    EXPECT_EQ(err.find("line 2 of") != std::string::npos, step.said) << err;
  }
}

}  // namespace
}  // namespace tovali::test

// The installation settings: the certificate page is offered only with a
// host and a template that cannot steer the link elsewhere; the file comes
// from --config, else the data folder.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tovali::test

// The diploma screen on the real main window: where leaving leads and what
// it records, the pen blocked after opening, and the certificate link saved
// into the data folder (only with a configured page; the GUID made once) by
// the saver, the player told its outcome only when it has come, and once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/error_box.h"
#include "gui/screens/message_box.h"
#include "online/show_diploma_wnd.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/options.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

constexpr const char* kDiplomaSections = R"(
[diploma_wnd]
rect = 0 0 480 800
modal = 0
show_sound_RCID = 0
bt_dimploma_img = 11021
bm_dimploma_img = 11021
ask_save_diploma_msg = Save?
save_diploma_info_msg = Saved %ls
[diploma_bt_user_name_text]
text_rect = 10 10 200 20
[diploma_bm_user_name_text]
text_rect = 10 10 200 20
[message_box]
[message_box_no_head]
)";

class DiplomaTest : public OnlineShellTest {
 protected:
  void SetUp() override {
    OnlineShellTest::SetUp();
    MakeOnlineMain(kDiplomaSections);
    MakePlayer(1, L"Ann");
    MakePlayer(2, L"Bob");
    MakePlayer(3, L"Zo\u00EB");
    ASSERT_EQ(main_->LoadUserSettings(3, 0), 0);
  }
  void Configure() {
    std::ofstream(DataDir() + "tovali.conf")
        << "certificate_host = certs.example.org\ncertificate_template = cert:%s;num:%d;name:%s;tovali\n";
  }
  CShowDiplomaWnd* Open(int32_t param) {
    main_->ActivateMenu(IDM_DIPLOMA, param);
    if (CurrentMenu() != IDM_DIPLOMA) return nullptr;
    return dynamic_cast<CShowDiplomaWnd*>(main_->MenuManager()->GetCurrentMenu());
  }
  CeWnd* OpenBox(int32_t id) {
    CeWnd* box = FindWndById(id);
    return IsValidWnd(box) ? box : nullptr;
  }
  // Presses the box's button of that answer (6 Yes, 7 No, 1 OK): the box
  // tells the screen and closes itself.
  void Answer(int32_t boxId, int32_t answer) {
    CeWnd* box = OpenBox(boxId);
    ASSERT_NE(box, nullptr);
    SendMessage(box, CEM_COMMAND, nullptr, answer == 7 ? IDC_MSGBOX_SECOND : IDC_MSGBOX_FIRST);
  }
  SIniSectionInfo* Awards() { return GetAppContext().m_Profile.FindSection("all_done_diploma"); }
  std::string LinkPath(int32_t num) {
    return DataDir() + "KestroTQ Zo\xC3\xAB Certificate " + std::to_string(num) + ".url";
  }
  // The body of the box that tells how the save went.
  std::wstring SavedBoxText() {
    auto* box = static_cast<CeMessageBox*>(OpenBox(IDW_DIPLOMA_SAVED_BOX));
    return box != nullptr ? box->BodyText().m_strText.GetString() : L"<none>";
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(DiplomaTest, LeavingLeadsOnByHowItWasOpenedAndRecordsOnce) {
  struct Case {
    const char* what;
    int32_t param;
    int32_t firstMenu;
    int32_t laterMenu;
    const char* key;
  } cases[] = {
      {"training", DIPLOMA_BT, IDM_BRAIN_TRAIN, IDM_GRAPHICS, "bt_dimploma"},
      {"assessment", DIPLOMA_BM, IDM_BRAIN_MARK, IDM_GRAPHICS, "bm_dimploma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t showing = 0; showing < 2; ++showing) {
      CShowDiplomaWnd* screen = Open(c.param);
      ASSERT_NE(screen, nullptr);
      EXPECT_FALSE(GetTrainer()->m_bShown);
      // No certificate page: any key leaves at once.
      screen->OnRawKeyUp(0, 0);
      EXPECT_EQ(CurrentMenu(), showing == 0 ? c.firstMenu : c.laterMenu);
      EXPECT_TRUE(GetTrainer()->m_bShown);
      ASSERT_NE(Awards(), nullptr);
      EXPECT_EQ(Awards()->GetBool(c.key, 0), 1);
      FlushDestroyQueue();
    }
  }
  EXPECT_GT(Awards()->GetInt("bt_dimploma_date", 0), 20000000);
}

TEST_F(DiplomaTest, FromTheAwardsListItReturnsThereAndStillRecords) {
  for (int32_t showing = 0; showing < 2; ++showing) {
    CShowDiplomaWnd* screen = Open(DIPLOMA_BT_FROM_AWARDS);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDiplomaKind(), DIPLOMA_BT);
    screen->OnRawKeyUp(0, 0);
    EXPECT_EQ(CurrentMenu(), IDM_AWARDS_LIST);
    FlushDestroyQueue();
  }
  EXPECT_EQ(Awards()->GetBool("bt_dimploma", 0), 1);
}

// Every key answers the diploma, the select and back keys too: a player on
// the keys alone must get past it, whichever key they try first.
TEST_F(DiplomaTest, EveryKeyAsksThroughTheKeyRoute) {
  Configure();
  // Return selects, as the program's key map has it.
  MapKey(EKEY_RETURN, CE_KEY_SELECT);
  const struct {
    const char* what;
    int32_t key;
  } keys[] = {{"Return", EKEY_RETURN}, {"Escape", EKEY_ESCAPE}, {"Down", EKEY_DOWN}, {"Tab", EKEY_TAB}, {"a", 'A'}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    ASSERT_NE(Open(DIPLOMA_BT_FROM_AWARDS), nullptr);
    Tick(1);
    KeyPress(k.key);
    ASSERT_NE(OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX), nullptr);
    // The box over the diploma hears the keys, not the diploma: select
    // answers its focused Yes.
    Tick(1);
    KeyPress(EKEY_RETURN);
    EXPECT_EQ(OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX), nullptr);
    // The link's save is told when the saver has finished it, on a tick.
    ESaver::WaitAll();
    Tick(1);
    Answer(IDW_DIPLOMA_SAVED_BOX, 1);
    EXPECT_EQ(CurrentMenu(), IDM_AWARDS_LIST);
    FlushDestroyQueue();
  }
}

// The certificate question opens on the question box's layout with an
// empty head (a title given in the screen's layout is not read), and its
// buttons answer the digit keys and are labelled with them.
class DiplomaQuestionLookTest : public OnlineShellTest {
 protected:
  void SetUp() override {
    OnlineShellTest::SetUp();
    MakeOnlineMain(
        "[diploma_wnd]\nrect = 0 0 480 800\nmodal = 0\nask_save_diploma_head = Your certificate\n"
        "bt_dimploma_img = 11021\nask_save_diploma_msg = Save?\n"
        "[message_box]\nhead_text = mb_head\ntext_text = mb_text\nbtn = mb_btn\n"
        "[message_box_no_head]\ntext_text = mb_text\nbtn = mb_small_btn\n"
        "[mb_head]\ntext_rect = 10 10 300 20\n"
        "[mb_text]\ntext_rect = 10 40 300 20\n"
        "[mb_btn]\nrect = 0 0 100 40\nmap_param = -1 3 4 0\n"
        "[mb_small_btn]\nrect = 0 0 90 30\nmap_param = -1 3 4 0\n");
    MakePlayer(1, L"Ann");
    ASSERT_EQ(main_->LoadUserSettings(1, 0), 0);
    std::ofstream(DataDir() + "tovali.conf")
        << "certificate_host = certs.example.org\ncertificate_template = cert:%s;num:%d;name:%s;tovali\n";
  }
};

TEST_F(DiplomaQuestionLookTest, TheQuestionHasAnEmptyHead) {
  main_->ActivateMenu(IDM_DIPLOMA, DIPLOMA_BT);
  auto* screen = dynamic_cast<CShowDiplomaWnd*>(main_->MenuManager()->GetCurrentMenu());
  ASSERT_NE(screen, nullptr);
  screen->AskSaveDiploma();
  auto* box = dynamic_cast<CeMessageBox*>(FindWndById(IDW_ASK_SAVE_DIPLOMA_BOX));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FirstButton().GetWidth(), 100) << "the question box's layout, not the one without a head";
  EXPECT_TRUE(box->HeadText().m_strText.IsEmpty());
  EXPECT_EQ(std::wstring(box->BodyText().m_strText.GetString()), L"Save?");
  EXPECT_EQ(box->FirstButton().m_nMappedKey, '1');
  ASSERT_NE(box->FirstButton().GetKeyLabel(), nullptr);
  EXPECT_EQ(std::wstring(box->FirstButton().GetKeyLabel()->m_strText.GetString()), L"1.");
}

TEST_F(DiplomaTest, PenIsIgnoredRightAfterOpening) {
  Configure();
  CShowDiplomaWnd* screen = Open(DIPLOMA_BT);
  ASSERT_NE(screen, nullptr);
  Tap(240, 400);
  EXPECT_EQ(OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX), nullptr);
  // The block runs out on the tick after the last blocked one.
  Tick(kDiplomaPenBlockTicks + 1);
  Tap(240, 400);
  EXPECT_NE(OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX), nullptr);
}

TEST_F(DiplomaTest, NoAndTheConfirmationLeaveAlike) {
  Configure();
  CShowDiplomaWnd* screen = Open(DIPLOMA_BM);
  ASSERT_NE(screen, nullptr);
  screen->AskSaveDiploma();
  Answer(IDW_ASK_SAVE_DIPLOMA_BOX, 7);
  EXPECT_EQ(CurrentMenu(), IDM_BRAIN_MARK);
  FlushDestroyQueue();

  screen = Open(DIPLOMA_BM);
  ASSERT_NE(screen, nullptr);
  screen->AskSaveDiploma();
  Answer(IDW_ASK_SAVE_DIPLOMA_BOX, 6);
  EXPECT_EQ(CurrentMenu(), IDM_DIPLOMA) << "the confirmation waits";
  Tick();
  Answer(IDW_DIPLOMA_SAVED_BOX, 1);
  EXPECT_EQ(CurrentMenu(), IDM_GRAPHICS);
}

TEST_F(DiplomaTest, LinkIsWrittenIntoTheDataFolderWithOneGuid) {
  Configure();
  CGameSettings* settings = GetGameSettings();
  settings->DeleteKey("main", "guid");
  ASSERT_NE(settings->GetParser().FindSection("main"), nullptr);
  CShowDiplomaWnd* screen = Open(DIPLOMA_BT);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SaveCertificateLink(1), 1);
  EXPECT_TRUE(screen->IsSaveWaiting());
  const std::string path = LinkPath(1);
  const std::string first = ReadFile(path);
  EXPECT_EQ(first.rfind("[InternetShortcut]\r\nURL=http://certs.example.org/kestrotq/index.php?guid=", 0), 0u);
  EXPECT_NE(first.find("&num=1&name=Zo%EB&flag="), std::string::npos);
  EXPECT_EQ(std::wstring(screen->GetFileName().GetString()).find(L"/KestroTQ Zo\u00EB Certificate 1.url") !=
                std::wstring::npos,
            true);
  Tick();
  EXPECT_EQ(SavedBoxText(), std::wstring(L"Saved ") + screen->GetFileName().GetString());
  EXPECT_FALSE(screen->IsSaveWaiting());
  const CString guid = settings->GetString("main", "guid", L"");
  EXPECT_FALSE(guid.IsEmpty());
  ASSERT_EQ(screen->SaveCertificateLink(1), 1);
  EXPECT_EQ(ReadFile(path), first);
  EXPECT_EQ(std::wstring(settings->GetString("main", "guid", L"").GetString()), guid.GetString());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The saver's thread, held where a test looks at a save that waits; let go
// and back to writing in the call whatever the test's end.
class HeldSaver {
 public:
  HeldSaver() {
    ESaver::SetSynchronous(false);
    ESaver::Hold(true);
  }
  ~HeldSaver() {
    ESaver::Hold(false);
    ESaver::SetSynchronous(true);
  }
};

TEST_F(DiplomaTest, NothingIsToldBeforeTheSaverHasWrittenTheLink) {
  Configure();
  HeldSaver held;
  CShowDiplomaWnd* screen = Open(DIPLOMA_BT);
  ASSERT_NE(screen, nullptr);
  screen->AskSaveDiploma();
  Answer(IDW_ASK_SAVE_DIPLOMA_BOX, 6);
  Tick(kDiplomaPenBlockTicks + 1);
  // Keys and the pen meanwhile neither ask again nor leave the screen.
  KeyPress(EKEY_ESCAPE);
  KeyPress(EKEY_RETURN);
  Tap(240, 400);
  Tick(2);
  EXPECT_EQ(CurrentMenu(), IDM_DIPLOMA);
  EXPECT_EQ(OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX), nullptr);
  EXPECT_EQ(SavedBoxText(), L"<none>");
  EXPECT_FALSE(std::filesystem::exists(LinkPath(1)));
  EXPECT_TRUE(screen->IsSaveWaiting());

  ESaver::Hold(false);
  ESaver::WaitAll();
  ReportFinishedSaves();
  EXPECT_EQ(SavedBoxText(), L"<none>") << "told on the screen's tick";
  Tick();
  EXPECT_EQ(SavedBoxText(), std::wstring(L"Saved ") + screen->GetFileName().GetString());
  EXPECT_TRUE(std::filesystem::exists(LinkPath(1)));
  Answer(IDW_DIPLOMA_SAVED_BOX, 1);
  EXPECT_EQ(CurrentMenu(), IDM_BRAIN_TRAIN);
}

TEST_F(DiplomaTest, AFailedLinkIsToldOnceAndNeverAsSaved) {
  Configure();
  ResetSaveFailureReports();
  // A folder stands where the temporary copy must go.
  std::filesystem::create_directories(LinkPath(2) + ".tmp/x");
  CShowDiplomaWnd* screen = Open(DIPLOMA_BM);
  ASSERT_NE(screen, nullptr);
  screen->AskSaveDiploma();
  Answer(IDW_ASK_SAVE_DIPLOMA_BOX, 6);
  ReportFinishedSaves();
  Tick();
  ReportFinishedSaves();
  EXPECT_EQ(SavedBoxText(), L"The certificate link could not be saved.");
  EXPECT_EQ(FindWndById(IDW_NOTICE_BOX), nullptr) << "the screen told it; the shell does not again";
  EXPECT_FALSE(std::filesystem::exists(LinkPath(2)));
}

// Closed while the link waits (the program quits): the shell tells the
// failure the screen can no longer tell.
TEST_F(DiplomaTest, AFailureOutlivingTheScreenIsToldByTheShell) {
  Configure();
  ResetSaveFailureReports();
  std::filesystem::create_directories(LinkPath(1) + ".tmp/x");
  {
    HeldSaver held;
    CShowDiplomaWnd* screen = Open(DIPLOMA_BT);
    ASSERT_NE(screen, nullptr);
    screen->AskSaveDiploma();
    Answer(IDW_ASK_SAVE_DIPLOMA_BOX, 6);
    main_->ActivateMenu(IDM_GRAPHICS, 0);
    FlushDestroyQueue();
  }
  ReportFinishedSaves();
  EXPECT_NE(FindWndById(IDW_NOTICE_BOX), nullptr);
}

TEST_F(DiplomaTest, WithoutMainSectionNoLink) {
  Configure();
  CeIniParser& parser = GetGameSettings()->GetParser();
  parser.RemoveSection(parser.FindSectionIndex("main"));
  CShowDiplomaWnd* screen = Open(DIPLOMA_BT);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SaveCertificateLink(1), -1);
  EXPECT_FALSE(screen->IsSaveWaiting());
}

}  // namespace
}  // namespace tovali::test

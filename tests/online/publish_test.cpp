// The publish panel, the login editor, the publish and download progress
// windows and the high-score screen on the shell's real main window, with the
// real web clients talking to the loopback stand-in server through the real
// transport; connection events travel through the window tree as the run
// loop hands them over.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/web_client.h"
#include "gui/screens/message_box.h"
#include "online/highscores_wnd.h"
#include "online/net_progress_wnd.h"
#include "online/publish_panel.h"
#include "platform/credentials.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "tests/gui/message_rule_check.h"
#include "tests/online/net_test_support.h"
#include "tests/online/online_test_support.h"
#include "tests/support/http_stand_in.h"
#include "training/minigames_manager.h"

namespace tovali::test {
namespace {

// Layout sections the main window is built from in every test here. The progress windows take
// their result lines from the net_state_* keys, with "@PROTOCOL" replaced by the service's name,
// so "@PROTOCOL ok" shows as "Scores ok". done_head and failed_head are the heads a finished
// publication shows. The edit_publish_providers rows link each login and password field to a
// command string, and the high-score sections give the row format "Top of @GAME" that the
// high-score tests read back.
constexpr const char* kPublishSections = R"(
[publish_wnd]
rect = 0 0 400 100
[publish_head_txt]
text_rect = 0 4 200 10
text = Publish it
[publish_msg_txt]
text_rect = 0 4 380 10
[publish_splitter_img]
image_rect = 10 4 200 2
image = 11020
[publish_checkbox]
rect = 10 6 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[publish_checkbox_txt]
text_rect = 60 0 100 10
[publish_border_txt]
text_rect = 0 4 100 10
text = End
[message_box]
btn = mb_btn
check_box = mb_check
check_box_text = mb_check_txt
text_text = mb_text
head_text = mb_head
[mb_btn]
rect = 0 0 60 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[mb_check]
rect = 10 6 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[mb_check_txt]
text_rect = 60 0 100 10
[mb_text]
text_rect = 10 40 300 10
[mb_head]
text_rect = 10 5 300 10
[edit_publish_providers]
item_count = 3
1_type = 1 1 0 0 -1 20 0 0
1_value = Accounts
2_type = 1 1 0 0 -1 20 0 0
2_value = @0_LOGIN
2_link = ^edit_pub_0_login
2_flags = a
3_type = 1 1 0 0 -1 20 0 0
3_value = @0_PASSWORD
3_link = ^edit_pub_0_password
3_flags = a
[proc_publish_wnd]
rect = 0 0 300 200
btn_to_text_offset = 10
border_to_btn_offset = 10
net_state_ok = @PROTOCOL ok
net_state_invalid_login = @PROTOCOL login
net_state_already_published = @PROTOCOL again
net_state_cant_connect = @PROTOCOL cannot connect
net_state_server_error = @PROTOCOL server
done_head = Published
failed_head = Not everything was published
[proc_publish_head_txt]
text_rect = 10 10 280 10
text = Publishing
[proc_publish_msg_txt]
text_rect = 10 30 280 10
[proc_publish_anim_img]
image_rect = 10 30 20 20
image = 11023
[proc_publish_btn]
rect = 10 100 60 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[proc_download_wnd]
rect = 0 0 300 200
net_state_ok = @PROTOCOL ok
net_state_err_in_respond = @PROTOCOL unreadable
net_state_invalid_login = @PROTOCOL login
net_state_cant_connect = @PROTOCOL cannot connect
net_state_server_error = @PROTOCOL server
[proc_download_msg_txt]
text_rect = 10 30 280 10
[proc_download_btn]
rect = 10 100 60 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[highscores_games_trainer_info]
1_type = 1 1 0 0 -1 20 0 0
item_game_7day_name = Week of @GAME
[highscores_bm_bt_trainer_info]
1_type = 1 1 0 0 -1 20 0 0
item_bm_7day_name = Marks this week
item_bt_all_name = Values of all time
[highscores_in_parse_error]
item_count = 1
1_type = 1 1 0 0 -1 20 0 0
1_value = Unreadable
[highscores_wnd]
rect = 0 0 480 800
modal = 0
center = 0
item_format = Top of @GAME
btn_2_btn_offset = 10
scroller_wnd_rect = 40 100 400 300
scroller_bar_rect = 446 100 24 300
[highscores_top_back_img]
image_rect = 0 0 300 40
image = 11022
[highscores_bott1_back_img]
image_rect = 0 0 300 40
image = 11022
[highscores_bott2_back_img]
image_rect = 0 0 300 40
image = 11022
[highscores_cent1_back_img]
image_rect = 0 0 300 40
image = 11022
[highscores_cent2_back_img]
image_rect = 0 0 300 40
image = 11022
[highscores_top_btn]
rect = 0 0 300 40
[highscores_cent_btn]
rect = 0 0 300 40
[highscores_bott_btn]
rect = 0 0 300 40
[highscores_7day_mode_btn]
rect = 10 500 100 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[highscores_all_day_mode_btn]
rect = 200 500 100 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
)";

// A successful score-list reply body, in lines ended by "\r\n" and closed by an empty line. The
// download tests expect it to end with the list shown in the trainer's box and the progress window
// gone.
const std::string kGoodList = "VER-1.0;\r\nOK\r\n7\r\n1;5;0;980;Ann;\r\n2;7;1;955;Bob;\r\n\r\n";

class PublishTest : public OnlineShellTest {
 protected:
  // The order matters: credentials, the inet permission, the install settings and the client maker
  // are all set up before MakeOnlineMain builds the window that gets the clients. The profile is
  // loaded last, on the finished window.
  void SetUp() override {
    OnlineShellTest::SetUp();
    ECredentialUseMemoryOnly(true);
    ResetInetPermission();
    g_settings = SInstallSettings();
    g_settings.scoreHost = server_.HostSetting();
    g_settings.scoreName = "Scores";
    g_settings.scorePassword = "s3cret";
    g_settings.scoreCheckTemplate = "%s|%d|%d|%d";
    g_settings.microblogHost = server_.HostSetting();
    g_settings.productPage = "https://tovali.example/";
    RegisterOnlineParts();
    SetWebClientMaker(&MakeTestClient);
    MakeOnlineMain(kPublishSections);
    GetActiveUser().name = L"Zoe";
    // LoadUserSettings reports failure with a negative value, so 0 and above both pass.
    ASSERT_GE(main_->LoadUserSettings(1, 1), 0);
  }
  // Teardown undoes what SetUp and the tests change before the base class tears down the window.
  // Open progress windows are closed, and the Tick lets that happen. Pending link events are
  // dropped so none reaches the next test. The offline flag, the client maker, the publish hooks,
  // the high-score screen registration and the permission are reset.
  void TearDown() override {
    // The progress windows a test leaves open go as the player would close them.
    main_->ClosePublishWnd();
    if (CDownloadProcessWnd* download = DownloadWnd()) download->Destroy(1);
    Tick(1);
    EGetProcessOptions().offline = false;
    for (int32_t i = 0; i < 2; ++i) TestLink(i).DropEvents();
    SetWebClientMaker(nullptr);
    SetPublishHooks(SPublishHooks());
    RegisterMenuScreen(IDM_HIGHSCORES, nullptr);
    ResetInetPermission();
    OnlineShellTest::TearDown();
  }

  CGameSettings& Settings() { return app_->Settings(); }
  IWebClient* Client(int32_t index) { return main_->GetWebClient(index); }
  // Each service's enabled flag says whether a publication goes to it; the panel's ticks start
  // from these flags.
  void Enable(bool microblog, bool scores) {
    Client(WEB_CLIENT_MICROBLOG)->SetEnabled(microblog);
    Client(WEB_CLIENT_SCORES)->SetEnabled(scores);
  }
  // The request a results screen writes before it offers the link.
  void Request(int32_t type, const wchar_t* message, int32_t id = 7) {
    // Clearing the whole section first keeps keys left by an earlier case out of this request.
    Settings().DeleteKey("publish_to_web", nullptr);
    Settings().SetInt("publish_to_web", "type", type);
    Settings().SetInt("publish_to_web", "MGID", type == 1 ? 1131 : 0);
    Settings().SetInt("publish_to_web", "score", 57);
    Settings().SetInt("publish_to_web", "id", id);
    Settings().SetString("publish_to_web", "msg", CString(message));
  }
  CPublishProcessWnd* PublishWnd() { return dynamic_cast<CPublishProcessWnd*>(main_->GetPublishWnd()); }
  // Polled after the window may have closed: a window id that is still found but no longer valid
  // counts as no window.
  CDownloadProcessWnd* DownloadWnd() {
    CeWnd* wnd = FindWndById(IDW_DOWNLOAD_PROCESS);
    return IsValidWnd(wnd) ? dynamic_cast<CDownloadProcessWnd*>(wnd) : nullptr;
  }
  CPublishToWebWnd* Panel() { return dynamic_cast<CPublishToWebWnd*>(Box().GetPanelWindow()); }
  // Null unless a valid message box with this id is open.
  CeMessageBox* Question(int32_t id) {
    CeWnd* wnd = FindWndById(id);
    return IsValidWnd(wnd) ? dynamic_cast<CeMessageBox*>(wnd) : nullptr;
  }
  // Answers a question box as its first (OK) or second button does.
  void Answer(CeMessageBox* question, bool first) {
    // Tick(1) lets the box's answer take effect before the caller checks the outcome.
    SendMessage(question, CEM_COMMAND, nullptr, first ? IDC_MSGBOX_FIRST : IDC_MSGBOX_SECOND);
    Tick(1);
  }
  // The result lines are joined by "\n \n", in the order the tests below expect them.
  std::wstring ResultText(CNetProgressWnd* wnd) { return wnd->ResultText().m_strText.GetString(); }

  // Ticks and hands the connections' events to the window tree as the run
  // loop does, until `done` holds (at most ten seconds).
  void RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      for (int32_t i = 0; i < 2; ++i) {
        TestLink(i).WaitForActivity(10);
        TestLink(i).DeliverEvents([&](int32_t connId, int32_t c, int32_t kind, int32_t value, intptr_t data) {
          main_->HandleEvent(connId, c, kind, value, data);
        });
      }
      Tick(1);
    }
    ASSERT_TRUE(done());
  }
  // Opens the publish window and runs it until its results show.
  CPublishProcessWnd* PublishAndWait() {
    // OpenPublishWnd returns 1 only when a window opened; any other value gives null here.
    if (main_->OpenPublishWnd() != 1) return nullptr;
    CPublishProcessWnd* wnd = PublishWnd();
    // A result state of 1 means every service's outcome is in. The cancel test shows -1 while one
    // is still awaited.
    RunUntil([&] { return wnd->GetResultState() == 1; });
    return wnd;
  }
  // Sends the command the window's own button sends, whatever that button reads at the moment.
  void Press(CNetProgressWnd* wnd) { SendMessage(wnd, CEM_COMMAND, &wnd->Button(), IDW_PROC_BTN); }

  // Per path: the reply, and how long it waits before answering.
  std::string scoreReply_ = Reply(200, "OK");
  std::string postReply_ = Reply(200, "OK");
  // When true, score requests are never answered, so a publication stays waiting on that service.
  bool scoreSilent_ = false;
  // Routes by path: the microblog's update path gets postReply_, any other path the score reply or
  // silence. Declared after the fields its handler reads, so they already exist when the server is
  // constructed.
  HttpStandIn server_{[this](const StandInRequest& request) {
    if (request.Path() == "/statuses/update.xml") return StandInReply::Raw({postReply_});
    return scoreSilent_ ? StandInReply::NeverAnswer() : StandInReply::Raw({scoreReply_});
  }};
};

// Every case sends a fresh id. requests counts the server's requests since the start, so each case
// compares against the running total.
TEST_F(PublishTest, EachServicePublishesEachKindOfResultWithOneLine) {
  ASSERT_TRUE(Client(WEB_CLIENT_MICROBLOG)->SetLogin(L"zoe"));
  ASSERT_TRUE(Client(WEB_CLIENT_MICROBLOG)->SetPassword(L"pw"));
  struct Case {
    const char* what;
    int32_t type;
    bool microblog, scores;
    std::wstring lines;
    size_t requests;
    // Two successes show in the order they arrived, which is the network's
    // choice (under load either may come first).
    std::wstring otherOrder;
  } cases[] = {
      {"a game's result to the score service", 1, false, true, L"Scores ok", 1, L""},
      {"an assessment to the score service", 2, false, true, L"Scores ok", 1, L""},
      {"a training value to both", 3, true, true, L"Twitter ok\n \nScores ok", 2, L"Scores ok\n \nTwitter ok"},
      {"a game's result to the microblog", 1, true, false, L"Twitter ok", 1, L""},
  };
  int32_t id = 100;
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Request(c.type, L"I got 57 @URL", ++id);
    Enable(c.microblog, c.scores);
    CPublishProcessWnd* wnd = PublishAndWait();
    ASSERT_NE(wnd, nullptr);
    const std::wstring shown = ResultText(wnd);
    // Where two services answer, either arrival order is accepted. Only a text that matches
    // neither order fails the check against lines.
    if (c.otherOrder.empty() || shown != c.otherOrder) {
      EXPECT_EQ(shown, c.lines);
    }
    // The animation is hidden once the results are in.
    EXPECT_FALSE(wnd->Animation().m_bShown);
    std::vector<StandInRequest> requests = server_.Requests();
    // For example, after the first two cases sent is 2, and the third case, which goes to both
    // services, expects 4.
    ASSERT_EQ(requests.size(), sent + c.requests);
    if (c.scores) {
      // The score service's request, whichever of the two was sent last.
      const StandInRequest& publication = *std::find_if(requests.rbegin(), requests.rend(), [](const StandInRequest& r) {
        return r.Path() != "/statuses/update.xml";
      });
      EXPECT_EQ(publication.FormValue("type"), std::to_string(c.type));
      EXPECT_EQ(publication.FormValue("scores"), "57");
      EXPECT_EQ(publication.FormValue("score_id"), std::to_string(id));
    }
    sent = requests.size();
    // Once the results show, the button closes the window and frees the publish slot.
    Press(wnd);
    Tick(1);
    EXPECT_EQ(main_->GetPublishWnd(), nullptr);
  }
}

// Both services are enabled for every case, and each case sets both replies before publishing.
TEST_F(PublishTest, FailuresShowTheirLinesAfterTheSuccessesInArrivalOrder) {
  ASSERT_TRUE(Client(WEB_CLIENT_MICROBLOG)->SetLogin(L"zoe"));
  Enable(true, true);
  // Which service answers first is the network's choice (under load either
  // may): a row gives the text for each order where the order shows.
  struct Case {
    const char* what;
    std::string score;
    std::string post;
    std::wstring lines;
    std::wstring scoresFirst;  // when it differs
  } cases[] = {
      {"the OK line first whichever came first", Reply(200, "OK"), Reply(403), L"Scores ok\n \nTwitter login", L""},
      {"two errors as they arrive", Reply(503), Reply(403), L"Twitter login\n \nScores server",
       L"Scores server\n \nTwitter login"},
      // The service answered, badly: that is a refusal, not a lost connection.
      {"a reply that is no HTTP", "garbage", Reply(200, "OK"), L"Twitter ok\n \nScores login", L""},
  };
  int32_t id = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server reads these per request, so the new replies apply to this case's publication.
    scoreReply_ = c.score;
    postReply_ = c.post;
    Request(1, L"Hi", ++id);
    CPublishProcessWnd* wnd = PublishAndWait();
    ASSERT_NE(wnd, nullptr);
    const std::wstring shown = ResultText(wnd);
    if (c.scoresFirst.empty()) {
      EXPECT_EQ(shown, c.lines);
    } else {
      // On a mismatch the text shown is printed as multibyte, to see which order arrived.
      EXPECT_TRUE(shown == c.lines || shown == c.scoresFirst) << CString(shown.c_str()).GetMultiByte();
    }
    Press(wnd);
    Tick(1);
  }
}

// With the offline flag set, neither service reaches the server, and each reports the
// can't-connect line.
TEST_F(PublishTest, WithoutANetworkEveryServiceCannotConnect) {
  ASSERT_TRUE(Client(WEB_CLIENT_MICROBLOG)->SetLogin(L"zoe"));
  Enable(true, true);
  Request(1, L"Hi");
  EGetProcessOptions().offline = true;
  CPublishProcessWnd* wnd = PublishAndWait();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(ResultText(wnd), L"Twitter cannot connect\n \nScores cannot connect");
  // A finished window's button reads "OK".
  EXPECT_EQ(wnd->Button().m_strText, CString(L"OK"));
  EXPECT_TRUE(server_.Requests().empty());
  // The head reads the outcome, not the request under way, and Escape
  // answers the lone OK wherever the focus stands.
  EXPECT_EQ(std::wstring(wnd->HeadText().m_strText.GetString()), L"Not everything was published");
  // With no focus at all, Escape still reaches the window and closes it through its lone button.
  SetFocus(nullptr);
  KeyDown(EKEY_ESCAPE);
  Tick(1);
  EXPECT_EQ(PublishWnd(), nullptr);
}

// The recorded publication matches the request field by field: type 1, MGID 1131, score 57 and id
// 42. The score service therefore answers "again" locally and sends nothing.
TEST_F(PublishTest, AlreadyPublishedShowsAtOnceAndSendsNothing) {
  Enable(false, true);
  Request(1, L"Hi", 42);
  SPublishInfo published{1, 1131, 57, 42};
  ASSERT_EQ(dynamic_cast<CeWebBase*>(Client(WEB_CLIENT_SCORES))->MarkPublished(&published), 1);
  ASSERT_EQ(main_->OpenPublishWnd(), 1);
  CPublishProcessWnd* wnd = PublishWnd();
  // Ticking exactly the countdown's length is enough for the result to arrive.
  Tick(CNetProgressWnd::kCountdownTicks);
  EXPECT_EQ(wnd->GetResultState(), 1) << "the one result is in during the countdown's last tick";
  EXPECT_EQ(ResultText(wnd), L"Scores again");
  EXPECT_TRUE(server_.Requests().empty());
}

// Two phases: a cancel during the countdown, before anything is sent, and a cancel while one
// service is still silent.
TEST_F(PublishTest, TheButtonCancels) {
  ASSERT_TRUE(Client(WEB_CLIENT_MICROBLOG)->SetLogin(L"zoe"));
  // Early: nothing is sent, the window goes with the panel.
  Request(1, L"Hi");
  Enable(true, true);
  Box().ShowMsg(TP_PUBLISH);
  ASSERT_NE(Panel(), nullptr);
  ASSERT_EQ(main_->OpenPublishWnd(), 1);
  // A second open while one window stands is refused with 0.
  EXPECT_EQ(main_->OpenPublishWnd(), 0) << "one at a time";
  CPublishProcessWnd* wnd = PublishWnd();
  // Pressing one tick before the countdown ends cancels before any request goes out. Ticking a
  // full countdown afterwards shows none is sent later.
  Tick(CNetProgressWnd::kCountdownTicks - 1);
  Press(wnd);
  Tick(1);
  EXPECT_EQ(main_->GetPublishWnd(), nullptr);
  // Cancelling also takes the publish panel off the box's top.
  EXPECT_NE(Box().GetTopEntry(), TP_PUBLISH);
  EXPECT_EQ(Client(WEB_CLIENT_SCORES)->GetState(), WEB_CLOSED);
  Tick(CNetProgressWnd::kCountdownTicks);
  EXPECT_TRUE(server_.Requests().empty());

  // After one of two results: the line so far with OK, then closed.
  scoreSilent_ = true;
  ASSERT_EQ(main_->OpenPublishWnd(), 1);
  wnd = PublishWnd();
  RunUntil([&] { return !wnd->GetOkLines().IsEmpty(); });
  EXPECT_EQ(wnd->GetResultState(), -1);
  // The first press ends the wait: the window finishes with the line it has, and the silent client
  // is closed. The second press closes the window.
  Press(wnd);
  EXPECT_EQ(wnd->GetResultState(), 1);
  EXPECT_EQ(ResultText(wnd), L"Twitter ok");
  EXPECT_EQ(Client(WEB_CLIENT_SCORES)->GetState(), WEB_CLOSED);
  Press(wnd);
  Tick(1);
  EXPECT_EQ(main_->GetPublishWnd(), nullptr);
}

// The window dims the screen behind it once: a part of the screen repainted
// under it (its animation, a window behind) is dimmed as a whole repaint
// dims it, not again over what was dimmed already.
TEST_F(PublishTest, TheScreenUnderTheProgressWindowIsDimmedOnce) {
  // Only the score service is enabled.
  Request(1, L"Hi");
  Enable(false, true);
  // A screen behind, painted all over as the real screens are.
  tovali::test::ProbeWnd behind("behind");
  // A full-screen window behind, filled with a flat colour, so that any second dimming shows as a
  // difference in colour.
  ASSERT_EQ(behind.Open(GetRootWnd(), efcRect{0, 0, kScreenWidth, kScreenHeight}, 0, -10), 0);
  behind.fill = true;
  behind.fillColor = ERgb(200, 200, 200);
  Frame();
  ASSERT_EQ(main_->OpenPublishWnd(), 1);
  Frame();
  // An empty difference means the frame drawn matches what a whole repaint would draw.
  EXPECT_EQ(WholeRepaintDifference(), "") << "opened";
  // A small area is invalidated, so only part of the screen is redrawn in the next frame.
  const efcRect corner{0, 700, 40, 740};
  GetRootWnd()->Invalidate(&corner);
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "") << "a corner repainted";
  Press(PublishWnd());
  Tick(1);
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "") << "closed";
}

// The window starts if the request has a type or a message. Only a request with neither is
// refused.
TEST_F(PublishTest, TheRequestDecidesWhetherTheWindowStarts) {
  Enable(false, true);
  struct Case {
    const char* what;
    int32_t type;
    const wchar_t* message;
    int32_t opened;
  } cases[] = {
      {"empty message and no type", 0, L"", 0},
      {"empty message, a game's result", 1, L"", 1},
      {"a message without a type", 0, L"Hi", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Request(c.type, c.message);
    EXPECT_EQ(main_->OpenPublishWnd(), c.opened);
    // A window that fails to start is not kept in the publish slot.
    EXPECT_EQ(main_->GetPublishWnd() != nullptr, c.opened == 1) << "a window that cannot start leaves the slot free";
    main_->ClosePublishWnd();
    Tick(1);
  }
  CPublishProcessWnd refused;
  Request(0, L"");
  // Started directly on an empty request, Start returns 4 and creates no window.
  EXPECT_EQ(refused.Start(IDW_PUBLISH_PROCESS), 4);
  EXPECT_FALSE(refused.m_bCreated);
}

TEST_F(PublishTest, ThePanelAsksForTheInternetAndStoresTheTicks) {
  Request(1, L"My score @URL is 57@URL");
  Enable(false, true);
  // The command string the results screen's link sends, which puts the publish panel in the box.
  SendMessage(main_.get(), MSG_COMMAND_STRING, const_cast<char*>("^publish_btn"), 0);
  CPublishToWebWnd* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Each "@URL" is removed from the shown message: "My score @URL is 57@URL" becomes "My score  is
  // 57", with two spaces left where the first one stood.
  EXPECT_EQ(std::wstring(panel->GetMessageText()->m_strText.GetString()), L"My score  is 57");
  EXPECT_EQ(panel->GetCheckBox(WEB_CLIENT_MICROBLOG)->GetCheck(), 0);
  // The ticks start from the enabled flags set just above: microblog off, scores on.
  EXPECT_EQ(panel->GetCheckBox(WEB_CLIENT_SCORES)->GetCheck(), 1);
  // Each service's name stands level with its tick, though the panel learns
  // it only from the service.
  for (int32_t index : {WEB_CLIENT_MICROBLOG, WEB_CLIENT_SCORES}) {
    CeCheckBox* tick = panel->GetCheckBox(index);
    CeWnd* label = tick->m_pCaption.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(static_cast<CeText*>(label)->m_strText.IsEmpty()) << index;
    const efcRect& t = tick->m_rcWnd;
    const efcRect& l = label->m_rcWnd;
    // Compares sums of top and bottom instead of halved centres, so rounding does not enter; a gap
    // of 1 is allowed.
    EXPECT_LE(std::abs((l.top + l.bottom) - (t.top + t.bottom)), 1) << index;
  }

  // Publish without the permission: the question, then OK with the tick.
  SendMessage(panel, MSG_TRAINER_BACK, nullptr, 0);
  CeMessageBox* question = Question(IDW_INET_CONFIRM_BOX);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(main_->GetPublishWnd(), nullptr);
  question->m_CheckBox.SetCheck(1);
  Answer(question, true);
  // OK with the box's tick stores the permission as 1. The high-score test below answers without
  // the tick and gets 0, for the run only.
  EXPECT_EQ(GetAppContext().GetAllowInetConnect(), 1) << "kept for the next run";
  EXPECT_NE(main_->GetPublishWnd(), nullptr) << "the score service needs no login";
  main_->ClosePublishWnd();
  Tick(1);

  // Both unticked: the flags are cleared, nothing else happens.
  Box().ShowMsg(TP_PUBLISH);
  panel = Panel();
  ASSERT_NE(panel, nullptr);
  panel->GetCheckBox(WEB_CLIENT_SCORES)->SetCheck(0);
  SendMessage(panel, MSG_TRAINER_BACK, nullptr, 0);
  EXPECT_FALSE(Client(WEB_CLIENT_SCORES)->IsEnabled());
  EXPECT_FALSE(Client(WEB_CLIENT_MICROBLOG)->IsEnabled());
  EXPECT_EQ(main_->GetPublishWnd(), nullptr);
  EXPECT_EQ(Box().GetTopEntry(), TP_PUBLISH);
  // The permission given above covers the rest of the run, so no question is asked again.
  EXPECT_EQ(Question(IDW_INET_CONFIRM_BOX), nullptr) << "asked once a run";

  // Nothing to publish: no panel.
  Request(0, L"");
  Box().ShowMsg(TP_PUBLISH);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(PublishTest, TheLoginEditorEditsThroughTheKeyboardAndCancelRestores) {
  AllowInet(false);
  Request(1, L"Hi");
  IWebClient* microblog = Client(WEB_CLIENT_MICROBLOG);
  ASSERT_TRUE(microblog->SetLogin(L"ann"));
  ASSERT_TRUE(microblog->SetPassword(L"old"));
  Enable(true, false);
  Box().ShowMsg(TP_PUBLISH);
  SendMessage(Panel(), MSG_TRAINER_BACK, nullptr, 0);
  // The enabled microblog needs a confirmed login, so the box shows entry 3, the login editor,
  // instead of starting a publication.
  ASSERT_EQ(Box().GetTopEntry(), 3) << "the microblog login is not confirmed";
  // The editor maps each field's link to its row: login 1, password 2. The score service gets no
  // field, since its lookup gives the default 0.
  EXPECT_EQ(Settings().GetInt("edit_publish", "^edit_pub_0_login", 0), 1);
  EXPECT_EQ(Settings().GetInt("edit_publish", "^edit_pub_0_password", 0), 2);
  EXPECT_EQ(Settings().GetInt("edit_publish", "^edit_pub_1_login", 0), 0);
  // Looks up what slot 3 shows in place of a placeholder, or "(none)" when it has no replacer for
  // it.
  auto replacement = [&](const wchar_t* from) {
    for (const SScrollReplacer& r : Box().GetSlot(3)->replacers) {
      if (r.from == CString(from)) return std::wstring(r.to.GetString());
    }
    return std::wstring(L"(none)");
  };
  EXPECT_EQ(replacement(L"@0_LOGIN"), L"ann");
  // The password placeholder always shows eight asterisks, whatever the password's length.
  EXPECT_EQ(replacement(L"@0_PASSWORD"), L"********") << "masked, whatever its length";

  // The password link: a masked keyboard that starts empty.
  SendMessage(main_.get(), MSG_COMMAND_STRING, const_cast<char*>("^edit_pub_0_password"), 0);
  auto* keyboard = dynamic_cast<CKeyboardWnd*>(FindWndById(IDW_KEYBOARD_LOGIN));
  ASSERT_NE(keyboard, nullptr);
  CeEditBox* edit = keyboard->GetEditBox();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->m_strText.IsEmpty());
  // Six characters, each shown as one asterisk.
  for (wchar_t c : std::wstring(L"s\u00E9cret")) edit->OnChar(c, 0);
  EXPECT_EQ(std::wstring(edit->GetShownText().GetString()), L"******");
  // Up to a request field's 127 bytes of UTF-8, far past the name limit.
  for (int i = 0; i < 200; ++i) edit->OnChar(L'x', 0);
  EXPECT_EQ(edit->m_strText.GetLength(), 127 - 7 + 6) << "the accent takes two bytes";
  edit->SetText(L"n3w");
  // OK stores the keyboard's text in the client at once and reopens the editor.
  keyboard->OnCommand(MSG_KEYBOARD_OK, nullptr);
  Tick(1);
  EXPECT_EQ(Box().GetTopEntry(), 3) << "the editor again, with the new values";
  EXPECT_EQ(replacement(L"@0_PASSWORD"), L"********");
  EXPECT_EQ(dynamic_cast<CeWebBase*>(microblog)->GetPassword(), CString(L"n3w"));

  // The login link, then Cancel in the editor: both fields as they were.
  SendMessage(main_.get(), MSG_COMMAND_STRING, const_cast<char*>("^edit_pub_0_login"), 0);
  // Unlike the password's keyboard, the login's opens holding the current login.
  keyboard = dynamic_cast<CKeyboardWnd*>(FindWndById(IDW_KEYBOARD_LOGIN));
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->GetEditBox()->m_strText, CString(L"ann"));
  keyboard->GetEditBox()->SetText(L"bob");
  keyboard->OnCommand(MSG_KEYBOARD_OK, nullptr);
  Tick(1);
  EXPECT_EQ(microblog->GetLogin(), CString(L"bob"));
  // Cancel in the editor restores both values as they were when the editor opened. That includes
  // the password stored through the keyboard above.
  SendMessage(main_.get(), MSG_TRAINER_NEXT, reinterpret_cast<void*>(CMD_EDIT_PUBLISH_CANCEL), 0);
  EXPECT_EQ(microblog->GetLogin(), CString(L"ann"));
  EXPECT_EQ(dynamic_cast<CeWebBase*>(microblog)->GetPassword(), CString(L"old"));
  EXPECT_EQ(Box().GetTopEntry(), TP_PUBLISH) << "the panel is back";
  EXPECT_EQ(main_->GetPublishWnd(), nullptr);

  // Edit again, then OK: the edit stays and the publication starts.
  SendMessage(Panel(), MSG_TRAINER_BACK, nullptr, 0);
  SendMessage(main_.get(), MSG_COMMAND_STRING, const_cast<char*>("^edit_pub_0_login"), 0);
  keyboard = dynamic_cast<CKeyboardWnd*>(FindWndById(IDW_KEYBOARD_LOGIN));
  ASSERT_NE(keyboard, nullptr);
  keyboard->GetEditBox()->SetText(L"zoe");
  keyboard->OnCommand(MSG_KEYBOARD_OK, nullptr);
  Tick(1);
  // The editor's OK keeps the edited login, ends editing and starts the publication. The key
  // bEditIfNeedAndPublish is then absent, so the default -1 comes back.
  SendMessage(main_.get(), MSG_TRAINER_BACK, reinterpret_cast<void*>(CMD_EDIT_PUBLISH_OK), 0);
  EXPECT_EQ(microblog->GetLogin(), CString(L"zoe"));
  EXPECT_FALSE(microblog->IsEditing());
  EXPECT_NE(main_->GetPublishWnd(), nullptr);
  EXPECT_EQ(Settings().GetInt("edit_publish", "bEditIfNeedAndPublish", -1), -1);
}

// An empty line in a case means the download succeeds or the service answers with its own error
// mark. Either way the list goes into the box and the window closes by itself.
TEST_F(PublishTest, DownloadsShowTheListOrOneLine) {
  struct Case {
    const char* what;
    std::string reply;
    bool offline;
    std::wstring line;  // empty: the list is in the trainer's box and the window gone
  } cases[] = {
      {"a good list", Reply(200, kGoodList), false, L""},
      {"a list the service marks bad", Reply(200, "SERROR\r\n"), false, L""},
      {"a server error", Reply(503), false, L"Scores server"},
      {"a reply without a body", Reply(200), false, L"Scores unreadable"},
      {"a refused login", Reply(401), false, L"Scores login"},
      {"offline", Reply(200, kGoodList), true, L"Scores cannot connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scoreReply_ = c.reply;
    EGetProcessOptions().offline = c.offline;
    // Each case starts with the box closed and the download request written anew.
    Box().CloseMsgBoxNow();
    Settings().DeleteKey("download_from_web", nullptr);
    Settings().SetInt("download_from_web", "protocol", 1);
    Settings().SetInt("download_from_web", "type", 2);
    Settings().SetInt("download_from_web", "MGID", 0);
    Settings().SetInt("download_from_web", "down_type", 0);
    ASSERT_NE(OpenDownloadProcessWnd(IDW_DOWNLOAD_PROCESS), nullptr);
    CDownloadProcessWnd* wnd = DownloadWnd();
    // Runs until the window has closed or shows a result.
    RunUntil([&] { return DownloadWnd() == nullptr || wnd->GetResultState() == 1; });
    if (c.line.empty()) {
      EXPECT_EQ(DownloadWnd(), nullptr);
      EXPECT_TRUE(Box().IsShown());
      EXPECT_EQ(Box().GetTopEntry(), 0);
    } else {
      ASSERT_NE(DownloadWnd(), nullptr);
      EXPECT_EQ(ResultText(wnd), c.line);
      Press(wnd);
      Tick(1);
      EXPECT_EQ(DownloadWnd(), nullptr);
    }
  }
  // After the loop, the profile holds list items in hs_trainer_info.
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("hs_trainer_info")->GetInt("item_count", 0) > 0, true);
}

TEST_F(PublishTest, ADownloadRefusesBadRequestsCancelsAndLeavesOtherEvents) {
  struct Case {
    const char* what;
    int32_t protocol, type;
  } refused[] = {{"type 0", 1, 0}, {"protocol 2", 2, 1}, {"protocol -1", -1, 1}};
  // Each refused request returns 4 from Start and creates no window.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Settings().DeleteKey("download_from_web", nullptr);
    Settings().SetInt("download_from_web", "protocol", c.protocol);
    Settings().SetInt("download_from_web", "type", c.type);
    CDownloadProcessWnd wnd;
    EXPECT_EQ(wnd.Start(IDW_DOWNLOAD_PROCESS), 4);
    EXPECT_FALSE(wnd.m_bCreated);
  }
  Settings().SetInt("download_from_web", "protocol", 1);
  Settings().SetInt("download_from_web", "type", 3);
  ASSERT_NE(OpenDownloadProcessWnd(IDW_DOWNLOAD_PROCESS), nullptr);
  CDownloadProcessWnd* wnd = DownloadWnd();
  // An event from the other client is not the download's to handle, and it reports CE_E_FAIL.
  EXPECT_EQ(wnd->OnEvent(WEB_CLIENT_MICROBLOG, 0, ENET_DISCONNECTED, 0, 0), CE_E_FAIL) << "the other client's";
  // A press during the countdown cancels the download. The full countdown ticked after it shows
  // that no request goes out and the window is gone.
  Tick(3);
  Press(wnd);
  Tick(CNetProgressWnd::kCountdownTicks);
  EXPECT_EQ(DownloadWnd(), nullptr);
  EXPECT_EQ(Client(WEB_CLIENT_SCORES)->GetState(), WEB_CLOSED);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(PublishTest, TheProgressWindowsKeepTheirOwnMessages) {
  Request(1, L"Seven");
  Settings().SetInt("download_from_web", "protocol", 1);
  Settings().SetInt("download_from_web", "type", 3);
  struct Window {
    const char* name;
    std::function<CeWnd*()> open;
  } windows[] = {
      {"publish", [&]() -> CeWnd* { return main_->OpenPublishWnd() == 1 ? PublishWnd() : nullptr; }},
      {"download", [&]() -> CeWnd* { return OpenDownloadProcessWnd(IDW_DOWNLOAD_PROCESS); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    // A recording owner is set as the window's notify target; ExpectKeepsItsOwnMessages checks the
    // window against it.
    RecordingWnd owner;
    ASSERT_EQ(owner.Create(1, efcRect{0, 0, 10, 10}, GetRootWnd(), 0), 0);
    CeWnd* wnd = w.open();
    ASSERT_NE(wnd, nullptr);
    wnd->m_pNotify = &owner;
    ExpectKeepsItsOwnMessages(wnd, &owner);
  }
}

TEST_F(PublishTest, TheOfferToPublishNeedsThePanel) {
  // The results screens offer the link only while the panel kind has a
  // maker: the online parts register it.
  EXPECT_TRUE(HasTrainerPanel(TP_PUBLISH));
  // With the panel makers cleared, the publish panel's kind has no maker. RegisterOnlineParts
  // registers it again.
  ClearTrainerPanels();
  EXPECT_FALSE(HasTrainerPanel(TP_PUBLISH));
  RegisterOnlineParts();
  EXPECT_TRUE(HasTrainerPanel(TP_PUBLISH));
}

// ---- the high-score screen ----

class HighscoresTest : public PublishTest {
 protected:
  // Null unless the high-score screen is the current menu.
  CHighscoresMenuWnd* Screen() {
    return CurrentMenu() == IDM_HIGHSCORES ? dynamic_cast<CHighscoresMenuWnd*>(main_->MenuManager()->GetCurrentMenu())
                                           : nullptr;
  }
  std::vector<std::wstring> Captions(CHighscoresMenuWnd* screen) {
    std::vector<std::wstring> captions;
    for (int32_t i = 0; i < screen->GetItemCount(); ++i) captions.push_back(screen->GetItem(i).caption.GetString());
    return captions;
  }
};

// Without a games manager the screen has only its two fixed rows. With one, it adds one row per
// game.
TEST_F(HighscoresTest, RowsAreTheTwoListsAndOneRowPerGame) {
  main_->ActivateMenu(IDM_HIGHSCORES, 0);
  CHighscoresMenuWnd* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Captions(screen), (std::vector<std::wstring>{L"View Ririd Ozaz Top", L"View Vizaz Izaze Top"}))
      << "without a games manager";

  // Three variants of game 109, one of 113; formats with and without "@GAME".
  CeIniParser& games = GetGamesIni();
  tovali::respack::IniDocument document;
  std::string image, error;
  ASSERT_TRUE(tovali::respack::ParseIniText(R"([mini_games]
def_opened_gmid_arr = 1 1090
game = a
game = b
game = c
game = d
[a]
mg_id = 1090
ID = 109
short_name = RB
[b]
mg_id = 1091
ID = 109
short_name = RB
[c]
mg_id = 1130
ID = 113
short_name = MS
[d]
mg_id = 1092
ID = 109
short_name = RB
)",
                                            nullptr, &document, &error))
      << error;
  // The parsed text is built into the record image the games file is read from. The file gets a
  // copy in memory from EMemAlloc.
  ASSERT_TRUE(tovali::respack::BuildRecordImage(document, {}, &image, &error)) << error;
  auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(copy, image.data(), image.size());
  ASSERT_GE(games.AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"games", 255), 0);
  CMiniGames_ManagerWnd manager{GameShellTable()};
  ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, main_.get(), 0), 0);
  // A real manager loads the games from that file, and the exchange swaps it in. The one it
  // replaces is kept in before and swapped back at the end.
  ASSERT_EQ(manager.LoadGames(), 0);
  IMiniGamesManager* before = main_->ExchangeGamesManager(&manager);
  main_->ActivateMenu(IDM_HIGHSCORES, 0);
  screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Captions(screen), (std::vector<std::wstring>{L"View Ririd Ozaz Top", L"View Vizaz Izaze Top",
                                                         L"Top of RB", L"Top of MS"}))
      << "one row per game, at its first variant";
  // The row of game 109 carries the game's ID, not the mg_id of its first variant.
  EXPECT_EQ(screen->GetItem(2).game_id, 109);
  struct Case {
    const wchar_t* format;
    const wchar_t* caption;
  } cases[] = {
      {L"Top of @GAME", L"Top of RB"}, {L"", L"RB "}, {L"best", L"RB best"}, {L"@GAME vs @GAME", L"RB vs RB"}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(HighscoresRowCaption(CString(c.format), L"RB").GetString()), c.caption) << c.format;
  }
  // The screen is left first. Only then is the manager, a local of this test, exchanged back and
  // the games file freed.
  main_->ActivateMenu(IDM_PROFILES, 0);
  main_->ExchangeGamesManager(before);
  games.FreeAll();
}

TEST_F(HighscoresTest, ATappedRowWritesTheRequestAndDownloadsIntoTheBox) {
  // The good list answers every score request in this test.
  scoreReply_ = Reply(200, kGoodList);
  main_->ActivateMenu(IDM_HIGHSCORES, 0);
  CHighscoresMenuWnd* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetListMode(), CHighscoresMenuWnd::kLast7Days);

  // The first tap asks for the Internet, as publishing does.
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_HS_FIRST_ROW + 1);
  CeMessageBox* question = Question(IDW_INET_CONFIRM_BOX);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(DownloadWnd(), nullptr);
  // A refusal starts nothing, and the next tap asks again.
  Answer(question, false);
  EXPECT_EQ(DownloadWnd(), nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_HS_FIRST_ROW + 1);
  question = Question(IDW_INET_CONFIRM_BOX);
  ASSERT_NE(question, nullptr);
  Answer(question, true);
  // OK without the box's tick allows the connection only for this run.
  EXPECT_EQ(GetAppContext().GetAllowInetConnect(), 0) << "for this run only";
  ASSERT_NE(DownloadWnd(), nullptr);
  RunUntil([&] { return DownloadWnd() == nullptr; });
  EXPECT_EQ(Box().GetTopEntry(), 0);
  // After the list shows in the box, no row of the list holds the focus.
  Tick(2);
  EXPECT_FALSE(GetFocusWnd() != nullptr && GetFocusWnd()->GetParent() == &screen->List())
      << "no row under the downloaded list's box";
  Box().CloseMsgBoxNow();

  // The written request, traced from the cases: row 1 gives type 2 and row 2 type 3. MGID is 0,
  // and down_type is 1 for all time and 0 for the last seven days.
  struct Case {
    const char* what;
    int32_t mode;  // the mode button pressed first
    int32_t row;
    std::vector<int32_t> request;  // protocol, type, MGID, down_type
  } cases[] = {
      {"the assessment, all time", CMD_HS_MODE_ALL, 1, {1, 2, 0, 1}},
      {"the training, all time (pressed again: no change)", CMD_HS_MODE_ALL, 2, {1, 3, 0, 1}},
      {"the training, 7 days", CMD_HS_MODE_7DAYS, 2, {1, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen->OnCommand(c.mode, nullptr);
    ASSERT_EQ(screen->GetItemCount(), 2) << "the rows stay";
    // The button of the active mode is disabled. Here the seven-day one is disabled only after its
    // own press.
    EXPECT_EQ(screen->GetModeButton(CHighscoresMenuWnd::kLast7Days)->GetState() == CE_BS_DISABLED,
              c.mode == CMD_HS_MODE_7DAYS);
    SendMessage(screen, CEM_COMMAND, nullptr, CMD_HS_FIRST_ROW + c.row);
    std::vector<int32_t> written;
    for (const char* key : {"protocol", "type", "MGID", "down_type"}) {
      written.push_back(Settings().GetInt("download_from_web", key, -9));
    }
    EXPECT_EQ(written, c.request);
    CDownloadProcessWnd* wnd = DownloadWnd();
    ASSERT_NE(wnd, nullptr);
    // The window over the list holds the focus: Return alone answers it, and
    // the select key's second message does not pull the focus back.
    EXPECT_EQ(GetFocusWnd(), &wnd->Button());
    // The second message of the select key, for the same row, leaves the focus on the window's
    // button.
    SendMessage(screen, CEM_KEY_COMMAND, nullptr, CMD_HS_FIRST_ROW + c.row);
    EXPECT_EQ(GetFocusWnd(), &wnd->Button());
    Press(wnd);
    Tick(2);
    EXPECT_EQ(DownloadWnd(), nullptr);
    ASSERT_NE(GetFocusWnd(), nullptr) << "closed, the window left nothing focused";
    // When the download window closes, the focus goes back to the row that opened it.
    EXPECT_EQ(GetFocusWnd()->m_dwId, static_cast<uint32_t>(CMD_HS_FIRST_ROW + c.row)) << "the row that opened it";
  }
  // A row chosen by the select key hands the focus on from the list.
  CeButton* row = screen->GetItem(1).button.Get();
  ASSERT_NE(row, nullptr);
  SetFocus(row);
  // A row chosen by the select key also opens a download, and the focus leaves the list.
  SendMessage(screen, CEM_KEY_COMMAND, nullptr, row->m_dwId);
  EXPECT_NE(GetFocusWnd(), row);
  EXPECT_FALSE(GetFocusWnd() != nullptr && GetFocusWnd()->GetParent() == &screen->List()) << "off the list";
  // Focus moves without a download; ids past the rows are ignored.
  Settings().DeleteKey("download_from_web", nullptr);
  // Focusing a row only moves the focus and starts no download.
  SendMessage(screen, CEM_ITEM_FOCUSED, nullptr, CMD_HS_FIRST_ROW + 2);
  // GetNextItemId is past the last row, so the command matches no row and is ignored.
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_HS_FIRST_ROW + screen->GetNextItemId());
  EXPECT_EQ(DownloadWnd(), nullptr);
  // The default -9 comes back: nothing was written.
  EXPECT_EQ(Settings().GetInt("download_from_web", "type", -9), -9);
}

}  // namespace
}  // namespace tovali::test

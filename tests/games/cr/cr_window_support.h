// What CR's window tests share: the game window over the archives the build
// made (tests/games/common/game_window_support.h), shipped sections with
// some keys changed, and helpers that play as a player would (skip, tap a
// cell, press a count).
#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "games/cr/cr_game_wnd.h"
#include "platform/memory.h"
#include "resources/res_file.h"
#include "tests/games/common/game_window_support.h"

namespace tovali::test {

class CRGameTest : public BuiltGameWindowTest<CCRGameWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    g_CRCellSize = efcSize{0, 0};
  }

  // A shipped section as ini text, with some keys given other values (an
  // empty value leaves the key out).
  std::string ShippedSection(const char* name, const std::map<std::string, std::string>& changes) {
    CeIniParser shipped;
    CeResFile* archive = GetAppContext().m_Resource.FindArchive(20000);
    CeIniParser manifest;
    Add(archive, 20000, &manifest);
    const char* key = nullptr;
    const char* value = nullptr;
    const SIniSectionInfo* main = manifest.FindSection("main");
    for (int offset = 0; main && (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) == "ino") Add(archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), &shipped);
    }
    const SIniSectionInfo* section = shipped.FindSection(name);
    std::string text = std::string("[") + name + "]\n";
    if (section == nullptr) return text;
    for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;) {
      if (changes.count(key)) continue;
      text += std::string(key) + " = " + value + "\n";
    }
    for (const auto& [changed, newValue] : changes) {
      if (!newValue.empty()) text += changed + " = " + newValue + "\n";
    }
    return text;
  }

  // A game window of the difficulty, created and started as the shell does.
  CCRGameWnd* StartGame(int32_t difficulty, uint32_t runFlags = MGF_FREE_PLAY) {
    return BuiltGameWindowTest::StartGame(GID_CR, IDW_CR_GAME, difficulty, runFlags);
  }

  // The player's moves.
  void Skip() {
    ASSERT_NE(game_->Bottom(), nullptr);
    CeButton& skip = game_->Bottom()->SkipButton();
    ASSERT_TRUE(skip.m_bShown);
    const efcRect place = skip.GetScreenRect();
    Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  efcPoint CellCentre(int32_t cell) const {
    const efcRect field = game_->ShowField()->GetScreenRect();
    return efcPoint{field.left + 24 + (cell % 6) * g_CRCellSize.width + g_CRCellSize.width / 2,
                    field.top + 104 + (cell / 6) * g_CRCellSize.height + g_CRCellSize.height / 2};
  }
  void TapCell(int32_t cell) {
    const efcPoint point = CellCentre(cell);
    Tap(point.x, point.y);
  }
  // Taps every cell whose object answers the show question.
  void AnswerShowQuestion() {
    CCR_Round& round = game_->Round();
    for (int32_t cell = 0; cell < kCRCells; ++cell) {
      if (round.Cell(cell) != nullptr && round.Meets(*round.Cell(cell))) TapCell(cell);
    }
  }
  void PressAnswer(bool right) {
    CCR_HowmuchField* field = game_->HowmuchField();
    ASSERT_NE(field, nullptr);
    for (int32_t i = 0; i < field->ButtonCount(); ++i) {
      CeButton& button = field->Button(i);
      if ((button.m_dwId == field->m_nRightButtonId) == right) {
        const efcRect place = button.GetScreenRect();
        Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        return;
      }
    }
  }
  void PressNext() {
    CeButton& next = game_->ShowField()->NextButton();
    ASSERT_TRUE(next.m_bShown);
    const efcRect place = next.GetScreenRect();
    Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  // Answers the open question rightly and waits for the next round (or the
  // end of the run).
  void AnswerRightly() {
    const int32_t done = GameTuning<SCRTuning>().doneShowTimer;
    if (game_->ShowField() != nullptr) {
      AnswerShowQuestion();
      Frame(done + 1);
      PressNext();
    } else {
      PressAnswer(true);
      Frame(done + 1);
    }
    Frame(1);
  }

  int Add(CeResFile* archive, uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (archive == nullptr || !archive->LoadById(id, &buffer, &size)) return -100;
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) EMemFree(buffer);
    return file;
  }
};

}  // namespace tovali::test

// CShowAwardsWnd: the awards panel of the trainer's box. Both diplomas, as
// earned or empty pictures with their captions (each pair one button), and
// below them every game the player has mastered, the last mastered first.
// An earned diploma opens on the diploma screen; one not yet earned shows
// the trainer's word on how to earn it.
#pragma once

#include <cstdint>
#include <vector>

#include "online/trainer_panel_frame.h"

constexpr int32_t IDW_SHOW_AWARDS = 20136;
constexpr int32_t CMD_AWARDS_BT_DIPLOMA = 20137;
constexpr int32_t CMD_AWARDS_BM_DIPLOMA = 20138;

class CShowAwardsWnd : public CTrainerPanelFrame {
 public:
  CShowAwardsWnd();
  ~CShowAwardsWnd() override;

  // Reads the profile's "all_done_diploma" once.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // OK, answered by the panel; the box opens on the training diploma (the
  // first row), or on OK when no diploma could be built.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;

  const std::vector<int32_t>& GetMasteredGames() const { return m_MasteredGames; }
  bool IsTrainingDiplomaEarned() const { return m_bBTDiploma; }
  bool IsAssessmentDiplomaEarned() const { return m_bBMDiploma; }

 private:
  void AddDiploma(CeScrollWnd* scroller, bool earned, const char* earnedImage, const char* emptyImage,
                  const char* caption, int32_t command);
  void ShowHelp(const char* section);

  std::vector<int32_t> m_MasteredGames;
  bool m_bBTDiploma = false;
  bool m_bBMDiploma = false;
  int32_t m_nNextId = 2000;
};

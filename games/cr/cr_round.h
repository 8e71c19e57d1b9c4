// CR's rounds without windows: the level's parameters, the object record, the
// object library read from "cr_figure_%d", and the round generator (object
// count, forms, colours and states, question kind and target, question text,
// placement on the 6 x 5 grid, the how-much answer). The game window owns a
// CCR_Round and draws it; randomness and translation are handed in, so a test
// can replay any round.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/cstring.h"

class CeIniParser;
struct SIniSectionInfo;

constexpr int32_t kCRRows = 5;
constexpr int32_t kCRColumns = 6;
constexpr int32_t kCRCells = kCRRows * kCRColumns;
constexpr int32_t kCRForms = 4;
constexpr int32_t kCRColors = 4;
constexpr int32_t kCRStates = 3;
// Question kinds 0-5 are show questions, 6-10 how-much questions.
constexpr int32_t kCRFirstHowmuchKind = 6;
constexpr int32_t kCRLastKind = 10;

// "cr_lev_%d": one level's parameters.
struct SCRLevelParams {
  int32_t MIN_OBJ_COUNT = 2;
  int32_t MAX_OBJ_COUNT = 5;  // one more than the most objects of a round
  int32_t m_nTotalColors = 1;
  int32_t m_nTotalForms = 1;
  int32_t m_nTotalStates = 1;
  int32_t m_nEnableAnimRandom = 0;
  int32_t m_nHowmuchCount = 1;
  int32_t m_nShowCount = 1;
  int32_t m_nDemoTime = 1;  // seconds
};

// Reads the section's keys over the defaults; false without a section.
bool ReadCRLevelParams(const SIniSectionInfo* section, SCRLevelParams* params);
// Null when a round can be made from the parameters, else what is wrong.
const char* CheckCRLevelParams(const SCRLevelParams& params);

// One object of a round, or a blank left by a wrong pick of an empty cell.
struct CCR_FieldObject {
  int32_t m_nX = -1;  // position in the grid's picture, -1 until laid out
  int32_t m_nY = -1;
  int32_t m_nForm = -1;
  int32_t m_nState = -1;
  int32_t m_nColor = -1;
  int32_t m_bHidden = 0;
  int32_t m_bRight = 0;
  int32_t m_bWrong = 0;
  int32_t m_nStartFrame = -1;  // a random first frame, -1 for the first
  CString m_sHowmuchQuest;     // language keys naming the form
  CString m_sShowQuest;

  bool IsBlank() const { return m_nForm < 0; }
};

// What an object must share with the target for a question kind (form,
// colour, state, or a pair of them); false for a blank or another kind.
bool CRObjectMeets(int32_t kind, const CCR_FieldObject& object, int32_t form, int32_t color, int32_t state);

// The pictures and words of "cr_figure_1".."cr_figure_4".
struct SCRFigure {
  bool present = false;
  int32_t image[kCRStates][kCRColors];  // resource ids, -1 none
  int32_t anim[kCRStates][4];           // playing, ticks per frame, step, stop at end
  bool hasAnim[kCRStates];
  CString howmuchQuest;
  CString showQuest;
};

class CCR_FigureLibrary {
 public:
  // Reads the four form sections of the games layout set.
  void Load(const CeIniParser& layouts);
  const SCRFigure& Figure(int32_t form) const { return figures_[static_cast<size_t>(form - 1)]; }
  // The picture id of a combination, -1 when there is none.
  int32_t ImageId(int32_t form, int32_t state, int32_t color) const;
  // Null when every combination has a picture id, else what is missing.
  const char* CheckComplete() const;

 private:
  std::array<SCRFigure, kCRForms> figures_{};
};

// Translates a language key in place; false (text unchanged) when the
// language has no such key.
using CRLookup = std::function<bool(CString& text)>;
using CRRandom = std::function<int32_t()>;

class CCR_Round {
 public:
  CCR_Round(CRRandom random, CRLookup lookup);

  // A new round from the level and the remaining question counts. The figure
  // library and "cr_figures_lib" must be present; the parameters must have
  // passed CheckCRLevelParams (else nothing is made and false is answered).
  bool Generate(const SCRLevelParams& level, int32_t showLeft, int32_t howmuchLeft, const CCR_FigureLibrary& figures,
                const SIniSectionInfo* texts);

  // Cell index = row x 6 + column; null: an empty cell.
  CCR_FieldObject* Cell(int32_t index) { return grid_[static_cast<size_t>(index)].get(); }
  const CCR_FieldObject* Cell(int32_t index) const { return grid_[static_cast<size_t>(index)].get(); }
  // Puts a blank marked wrong into an empty cell (a wrong pick of nothing).
  CCR_FieldObject* PutBlank(int32_t index);
  void Clear();

  const std::vector<CCR_FieldObject>& Library() const { return library_; }
  int32_t m_nObjCount = 0;
  int32_t m_nLibSize = 0;
  int32_t m_nQuestType = 0;
  int32_t m_nQuestForm = -1;
  int32_t m_nQuestColor = -1;
  int32_t m_nQuestState = -1;
  int32_t m_nQuestAnswer = 0;
  CString m_sQuestText;

  bool IsShowQuestion() const { return m_nQuestType < kCRFirstHowmuchKind; }
  bool Meets(const CCR_FieldObject& object) const {
    return CRObjectMeets(m_nQuestType, object, m_nQuestForm, m_nQuestColor, m_nQuestState);
  }

 private:
  void BuildText(const SIniSectionInfo* texts, const CCR_FieldObject& target);
  CString Translated(const CString& key) const;
  CString Joined(const CString& first, const CString& second) const;

  CRRandom random_;
  CRLookup lookup_;
  std::array<std::unique_ptr<CCR_FieldObject>, kCRCells> grid_;
  std::vector<CCR_FieldObject> library_;
};

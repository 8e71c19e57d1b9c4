// CR's round generator: see cr_round.h.
#include "games/cr/cr_round.h"

#include <cstdio>
#include <utility>

#include "resources/ini_parser.h"

namespace {

// The most objects a grid holds is 30, so MAX (exclusive) is at most 31.
constexpr int32_t kMaxObjCountLimit = kCRCells + 1;

// Without a section the text stays empty, so a form section that is missing gives empty question
// words.
CString PlainText(const SIniSectionInfo* section, const char* key) {
  CString text;
  if (section != nullptr) section->GetPlainString(key, &text);
  return text;
}

// Fills a printf-style key with one number, e.g. "cr_col%d_show" and 3 give "cr_col3_show"; a key
// longer than 39 characters is cut short.
CString NumberedKey(const char* format, int32_t number) {
  char key[40];
  std::snprintf(key, sizeof key, format, static_cast<int>(number));
  return CString(key);
}

}  // namespace

// Each key missing from the section keeps the value of a default-built SCRLevelParams.
bool ReadCRLevelParams(const SIniSectionInfo* section, SCRLevelParams* params) {
  if (section == nullptr || params == nullptr) return false;
  // The keys are read into a local copy, so *params is written once and only after the section was
  // found.
  SCRLevelParams read;
  read.MIN_OBJ_COUNT = section->GetInt("MIN_OBJ_COUNT", read.MIN_OBJ_COUNT);
  read.MAX_OBJ_COUNT = section->GetInt("MAX_OBJ_COUNT", read.MAX_OBJ_COUNT);
  read.m_nTotalColors = section->GetInt("m_nTotalColors", read.m_nTotalColors);
  read.m_nTotalForms = section->GetInt("m_nTotalForms", read.m_nTotalForms);
  read.m_nTotalStates = section->GetInt("m_nTotalStates", read.m_nTotalStates);
  read.m_nEnableAnimRandom = section->GetInt("m_nEnableAnimRandom", read.m_nEnableAnimRandom);
  read.m_nHowmuchCount = section->GetInt("m_nHowmuchCount", read.m_nHowmuchCount);
  read.m_nShowCount = section->GetInt("m_nShowCount", read.m_nShowCount);
  read.m_nDemoTime = section->GetInt("m_nDemoTime", read.m_nDemoTime);
  *params = read;
  return true;
}

// The checks run in order and only the first problem is reported; a null answer is what Generate
// requires.
const char* CheckCRLevelParams(const SCRLevelParams& params) {
  if (params.MIN_OBJ_COUNT < 1) return "MIN_OBJ_COUNT is below 1";
  if (params.MAX_OBJ_COUNT <= params.MIN_OBJ_COUNT) return "MAX_OBJ_COUNT is not above MIN_OBJ_COUNT";
  // A round places at most MAX_OBJ_COUNT - 1 objects, so 31 keeps every round within the 30 cells.
  if (params.MAX_OBJ_COUNT > kMaxObjCountLimit) return "MAX_OBJ_COUNT is above 31";
  if (params.m_nTotalForms < 1 || params.m_nTotalForms > kCRForms) return "m_nTotalForms is not 1 to 4";
  if (params.m_nTotalColors < 1 || params.m_nTotalColors > kCRColors) return "m_nTotalColors is not 1 to 4";
  if (params.m_nTotalStates < 1 || params.m_nTotalStates > kCRStates) return "m_nTotalStates is not 1 to 3";
  if (params.m_nShowCount < 0 || params.m_nHowmuchCount < 0) return "a question count is negative";
  // The sum is taken in 64 bits so that two large counts cannot overflow into a small value.
  if (int64_t{params.m_nShowCount} + params.m_nHowmuchCount < 1) return "the level asks no question";
  // The countdown is whole seconds of the bar's clock; a showing time of 0
  // would end the round before a single object was seen.
  if (params.m_nDemoTime < 1 || params.m_nDemoTime > 3600) return "m_nDemoTime is not 1 to 3600 seconds";
  return nullptr;
}

// Kinds 6 to 10 match as kinds 0 to 4 do; kind 5 (state and colour) is only ever a show question.
bool CRObjectMeets(int32_t kind, const CCR_FieldObject& object, int32_t form, int32_t color, int32_t state) {
  if (object.IsBlank()) return false;
  const bool sameForm = object.m_nForm == form;
  const bool sameColor = object.m_nColor == color;
  const bool sameState = object.m_nState == state;
  switch (kind) {
    case 0:
    case 6:
      return sameForm;
    case 1:
    case 7:
      return sameColor;
    case 2:
    case 8:
      return sameState;
    case 3:
    case 9:
      return sameForm && sameColor;
    case 4:
    case 10:
      return sameForm && sameState;
    case 5:
      return sameState && sameColor;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The figure library

void CCR_FigureLibrary::Load(const CeIniParser& layouts) {
  for (int32_t form = 1; form <= kCRForms; ++form) {
    SCRFigure& figure = figures_[static_cast<size_t>(form - 1)];
    // Resets the entry so a second Load keeps nothing from an earlier layout set.
    figure = SCRFigure{};
    char name[24];
    std::snprintf(name, sizeof name, "cr_figure_%d", static_cast<int>(form));
    const SIniSectionInfo* section = layouts.FindSection(name);
    figure.present = section != nullptr;
    for (int32_t state = 1; state <= kCRStates; ++state) {
      for (int32_t color = 1; color <= kCRColors; ++color) {
        char key[32];
        std::snprintf(key, sizeof key, "state_%d_col%d_img", static_cast<int>(state), static_cast<int>(color));
        // A missing section gives -1 for every combination, which ImageId and CheckComplete treat
        // as no picture.
        figure.image[state - 1][color - 1] = section != nullptr ? section->GetInt(key, -1) : -1;
      }
      char key[32];
      std::snprintf(key, sizeof key, "state_%d_animparam", static_cast<int>(state));
      int32_t* anim = figure.anim[state - 1];
      // The four values are zeroed before the read, so they start at 0 for every state.
      anim[0] = anim[1] = anim[2] = anim[3] = 0;
      figure.hasAnim[state - 1] = section != nullptr && section->GetInt4(key, anim) != 0;
    }
    figure.howmuchQuest = PlainText(section, "howmuch_quest");
    figure.showQuest = PlainText(section, "show_quest");
  }
}

int32_t CCR_FigureLibrary::ImageId(int32_t form, int32_t state, int32_t color) const {
  if (form < 1 || form > kCRForms || state < 1 || state > kCRStates || color < 1 || color > kCRColors) return -1;
  const SCRFigure& figure = Figure(form);
  return figure.present ? figure.image[state - 1][color - 1] : -1;
}

const char* CCR_FigureLibrary::CheckComplete() const {
  // Forms, colours and states are drawn from their whole pools whatever a
  // level's counts, so every combination can come up.
  for (int32_t form = 1; form <= kCRForms; ++form) {
    if (!Figure(form).present) return "a section cr_figure_1..4 is missing";
    for (int32_t state = 1; state <= kCRStates; ++state) {
      for (int32_t color = 1; color <= kCRColors; ++color) {
        // An id of 0 counts as missing, as it does in Generate.
        if (ImageId(form, state, color) <= 0) return "a form has no picture for a colour and state";
      }
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The round

CCR_Round::CCR_Round(CRRandom random, CRLookup lookup) : random_(std::move(random)), lookup_(std::move(lookup)) {}

void CCR_Round::Clear() {
  // Frees the placed objects; the library and the question fields stay until the next Generate.
  for (auto& cell : grid_) cell.reset();
  m_nObjCount = 0;
}

CCR_FieldObject* CCR_Round::PutBlank(int32_t index) {
  // Refuses an index off the grid and a cell that already holds an object, answering null.
  if (index < 0 || index >= kCRCells || grid_[static_cast<size_t>(index)]) return nullptr;
  auto blank = std::make_unique<CCR_FieldObject>();
  // A default object has form -1, so the blank answers IsBlank and never meets a question.
  blank->m_bWrong = 1;
  grid_[static_cast<size_t>(index)] = std::move(blank);
  return grid_[static_cast<size_t>(index)].get();
}

CString CCR_Round::Translated(const CString& key) const {
  CString text = key;
  if (lookup_) lookup_(text);
  // Layout texts may start with '^' to keep them from being trimmed.
  int32_t skip = 0;
  while (skip < text.GetLength() && text[skip] == L'^') ++skip;
  // For example "^^word" becomes "word"; the '^' marks are stripped only after the lookup.
  return skip == 0 ? text : text.Mid(skip, text.GetLength() - skip);
}

CString CCR_Round::Joined(const CString& first, const CString& second) const {
  // A language whose words agree (a colour's ending with the form's gender)
  // gives the pair as one key "<first> <second>".
  CString combined = CString::ConcatText(first, L" ");
  combined.Append(second);
  CString text = combined;
  // The combined key is looked up a second time by Translated, which also strips any leading '^';
  // otherwise each half is translated on its own and the two are joined with a space.
  if (lookup_ && lookup_(text)) return Translated(combined);
  CString joined = CString::ConcatText(Translated(first), L" ");
  joined.Append(Translated(second));
  return joined;
}

void CCR_Round::BuildText(const SIniSectionInfo* texts, const CCR_FieldObject& target) {
  auto plain = [texts](const CString& key) { return PlainText(texts, key.GetMultiByte()); };
  auto translated = [this, &plain](const char* key) { return Translated(plain(CString(key))); };
  // With "use_2_row_quest" the middle and the ending share a line; otherwise the ending goes on a
  // line of its own.
  const bool twoRows = texts != nullptr && texts->GetBool("use_2_row_quest", false);
  const wchar_t* separator = twoRows ? L" " : L"\n";

  const CString colorShow = NumberedKey("cr_col%d_show", m_nQuestColor);
  const CString stateShow = NumberedKey("cr_state%d_show", m_nQuestState);
  const CString colorHowmuch = NumberedKey("cr_col%d_howmuch", m_nQuestColor);
  const CString stateHowmuch = NumberedKey("cr_state%d_howmuch", m_nQuestState);

  // The text is laid out as begin, a newline, the middle, the separator and the ending; show kinds
  // and how-much kinds use different begin and ending keys.
  const char* begin = m_nQuestType < kCRFirstHowmuchKind ? "cr_quest_show_begin" : "cr_quest_howmuch_begin";
  const char* formEnd = m_nQuestType < kCRFirstHowmuchKind ? "cr_quest_show_end" : "cr_quest_howmuch_end";
  const char* colorEnd =
      m_nQuestType < kCRFirstHowmuchKind ? "cr_quest_color_show_end" : "cr_quest_color_howmuch_end";
  CString middle;
  // The form ending is the default; kinds whose middle names only a colour or a state (1, 2, 5, 7,
  // 8) switch to the colour ending.
  const char* end = formEnd;
  switch (m_nQuestType) {
    case 0:
    case 6:
      middle = Translated(target.m_sShowQuest);
      break;
    case 1:
      middle = Translated(plain(colorShow));
      end = colorEnd;
      break;
    case 2:
      middle = Translated(plain(stateShow));
      end = colorEnd;
      break;
    case 3:
      middle = Joined(plain(colorShow), target.m_sShowQuest);
      break;
    case 4:
      middle = Joined(plain(stateShow), target.m_sShowQuest);
      break;
    case 5:
      middle = Joined(plain(stateShow), plain(colorShow));
      end = colorEnd;
      break;
    case 7:
      middle = Translated(plain(colorHowmuch));
      end = colorEnd;
      break;
    case 8:
      middle = Translated(plain(stateHowmuch));
      end = colorEnd;
      break;
    case 9:
      middle = Joined(plain(colorHowmuch), target.m_sHowmuchQuest);
      break;
    case 10:
      middle = Joined(plain(stateHowmuch), target.m_sShowQuest);
      break;
    default:
      break;
  }
  m_sQuestText = translated(begin);
  m_sQuestText.Append(L"\n");
  m_sQuestText.Append(middle);
  m_sQuestText.Append(separator);
  m_sQuestText.Append(translated(end));
}

bool CCR_Round::Generate(const SCRLevelParams& level, int32_t showLeft, int32_t howmuchLeft,
                         const CCR_FigureLibrary& figures, const SIniSectionInfo* texts) {
  // Clearing first means that a refused round leaves an empty grid and an object count of 0.
  Clear();
  if (CheckCRLevelParams(level) != nullptr || !random_) return false;
  // A range of 0 or below draws 0, so an empty pool or an equal MIN and MAX gives no error.
  auto draw = [this](int32_t range) { return range > 0 ? random_() % range : 0; };

  // For example, MIN 2 and MAX 5 give draw(3), a value of 0 to 2, so the round has 2 to 4 objects.
  const int32_t count = level.MIN_OBJ_COUNT + draw(level.MAX_OBJ_COUNT - level.MIN_OBJ_COUNT);

  // Each pool is drawn without putting back, in the order of drawing.
  auto choose = [&draw](int32_t poolSize, int32_t wanted) {
    std::vector<int32_t> pool, chosen;
    for (int32_t i = 1; i <= poolSize; ++i) pool.push_back(i);
    for (int32_t i = 0; i < wanted && !pool.empty(); ++i) {
      const int32_t k = draw(static_cast<int32_t>(pool.size()));
      chosen.push_back(pool[static_cast<size_t>(k)]);
      pool.erase(pool.begin() + k);
    }
    return chosen;
  };
  const std::vector<int32_t> forms = choose(kCRForms, level.m_nTotalForms);
  const std::vector<int32_t> colors = choose(kCRColors, level.m_nTotalColors);
  const std::vector<int32_t> states = choose(kCRStates, level.m_nTotalStates);

  // The library holds every drawn combination, in form, then colour, then state order; for 2
  // forms, 2 colours and 1 state it has 4 entries.
  std::vector<CCR_FieldObject> library;
  for (int32_t form : forms) {
    const SCRFigure& figure = figures.Figure(form);
    for (int32_t color : colors) {
      for (int32_t state : states) {
        // A combination without a picture could become the target or be
        // placed and then never be seen: such data make no round at all.
        if (figures.ImageId(form, state, color) <= 0) return false;
        CCR_FieldObject object;
        object.m_nForm = form;
        object.m_nColor = color;
        object.m_nState = state;
        object.m_sHowmuchQuest = figure.howmuchQuest;
        object.m_sShowQuest = figure.showQuest;
        library.push_back(object);
      }
    }
  }
  library_ = std::move(library);
  m_nLibSize = static_cast<int32_t>(library_.size());
  m_nObjCount = count;

  // Only show kinds 0 to 4 are drawn when no how-much question is left, and only kinds 6 to 10
  // when no show question is left; kind 5 comes up only when both kinds remain.
  if (howmuchLeft < 1) {
    m_nQuestType = draw(5);
  } else if (showLeft < 1) {
    m_nQuestType = draw(5) + kCRFirstHowmuchKind;
  } else {
    m_nQuestType = draw(kCRLastKind + 1);
  }

  // The target is the library's middle entry; for a library of 4 that is index 2, the second form
  // drawn with the first colour and the first state.
  const int32_t targetIndex = m_nLibSize / 2;
  const CCR_FieldObject& target = library_[static_cast<size_t>(targetIndex)];
  m_nQuestForm = target.m_nForm;
  m_nQuestColor = target.m_nColor;
  m_nQuestState = target.m_nState;
  // The answer stays 0 for a show question and is counted while objects are placed for a how-much
  // question.
  m_nQuestAnswer = 0;
  BuildText(texts, target);

  std::vector<int32_t> freeCells;
  for (int32_t i = 0; i < kCRCells; ++i) freeCells.push_back(i);
  // The first object placed is the target itself, so every question has at least one matching
  // object on the grid.
  int32_t index = targetIndex;  // the target is always on the grid
  for (int32_t placed = 0; placed < count; ++placed) {
    // Because CheckCRLevelParams limits the count to 30, a free cell is left for each of the
    // objects.
    const int32_t k = draw(static_cast<int32_t>(freeCells.size()));
    auto object = std::make_unique<CCR_FieldObject>(library_[static_cast<size_t>(index)]);
    // The start frame takes the generator's raw value; without random animation it stays -1.
    if (level.m_nEnableAnimRandom != 0) object->m_nStartFrame = random_();
    if (!IsShowQuestion() && Meets(*object)) ++m_nQuestAnswer;
    grid_[static_cast<size_t>(freeCells[static_cast<size_t>(k)])] = std::move(object);
    freeCells.erase(freeCells.begin() + k);
    // With fewer objects than library entries, each object after the target is a random entry and
    // may repeat. Otherwise the entries cycle: 6 objects from a library of 4 take indexes 2, 3, 0,
    // 1, 2, 3, so every combination appears at least once.
    index = count < m_nLibSize ? draw(m_nLibSize) : (index + 1) % m_nLibSize;
  }
  return true;
}

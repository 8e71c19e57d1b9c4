// Pairs' board: see pairs_board.h.
#include "games/pairs/pairs_board.h"

#include <algorithm>
#include <cstdio>

#include "foundation/array.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr const char* kLevelSections[3] = {"pairs_easy_lev", "pairs_med_lev", "pairs_hard_lev"};
constexpr const char* kLevelCounts[3] = {"easy", "medium", "hard"};
constexpr const char* kProgressSection = "pairs_templates";
constexpr uint32_t kProgressRoom = 512;
// More templates than any difficulty needs; a larger number is a typo.
constexpr int32_t kMaxTemplateNumber = 99;

void TemplateName(char* buffer, size_t size, int32_t difficulty, int32_t number) {
  std::snprintf(buffer, size, "pairs_lev_l%d_%d", static_cast<int>(difficulty), static_cast<int>(number));
}

void ProgressKey(char* buffer, size_t size, int32_t difficulty) {
  std::snprintf(buffer, size, "last_template_lev%d", static_cast<int>(difficulty));
}

// The card places of a template section: row by row, '*' a card.
std::vector<efcPoint> TemplatePlaces(const SIniSectionInfo& section) {
  std::vector<efcPoint> places;
  for (int32_t row = 0; row < kPairsRows; ++row) {
    char key[16];
    std::snprintf(key, sizeof key, "row_%d", static_cast<int>(row + 1));
    const char* text = section.GetValue(key);
    if (text == nullptr) continue;
    for (int32_t column = 0; column < kPairsColumns && text[column] != '\0'; ++column) {
      if (text[column] == '*') places.push_back(efcPoint{column, row});
    }
  }
  return places;
}

bool IsTurnedUp(int32_t state) { return state == PAIRS_OPENED || state == PAIRS_OPENING; }
bool IsUnsolved(int32_t state) { return state >= PAIRS_CLOSED && state <= PAIRS_OPENING; }

}  // namespace

CPairsBoard::CPairsBoard(RandomSource random) : random_(std::move(random)) {}

int32_t CPairsBoard::Draw(int32_t below) {
  if (below <= 1 || !random_) return 0;
  const int32_t value = random_() % below;
  return value < 0 ? value + below : value;
}

const SIniSectionInfo* CPairsBoard::LayoutSection(const char* name) const {
  return layout_ != nullptr ? layout_->FindSection(name) : nullptr;
}

SIniSectionInfo* CPairsBoard::ProgressSection() const {
  if (profile_ == nullptr) return nullptr;
  if (SIniSectionInfo* found = profile_->FindSection(kProgressSection)) return found;
  return profile_->GetSection(profile_->AddSection(0, kProgressSection, kProgressRoom));
}

void CPairsBoard::SetAnimationTicks(int32_t kind, int32_t openingTicks, int32_t closingTicks) {
  if (kind < 1) return;
  if (static_cast<int32_t>(openingTicks_.size()) < kind) {
    openingTicks_.resize(kind, 1);
    closingTicks_.resize(kind, 1);
  }
  openingTicks_[kind - 1] = std::max(1, openingTicks);
  closingTicks_[kind - 1] = std::max(1, closingTicks);
}

int32_t CPairsBoard::AnimationTicks(const SPairsCard& card) const {
  const auto& ticks = card.state == PAIRS_OPENING ? openingTicks_ : closingTicks_;
  return card.kind >= 1 && card.kind <= static_cast<int32_t>(ticks.size()) ? ticks[card.kind - 1] : 1;
}

int32_t CPairsBoard::ValidateLevels(const CeIniParser& layout, std::string* problem) {
  // What is at fault is named as a damaged layout where a section of one
  // holds it; a section that is not there has nothing to name.
  const auto refuse = [problem](const SIniSectionInfo* at, const char* key, std::string why) {
    ReportDamagedLayoutValue(at, key, why);
    if (problem != nullptr) *problem = std::move(why);
    return CE_E_LAYOUT;
  };
  const SIniSectionInfo* levels = layout.FindSection("pairs_levels");
  if (levels == nullptr) return refuse(nullptr, nullptr, "there is no \"pairs_levels\"");
  for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
    const char* level = kLevelSections[difficulty];
    const SIniSectionInfo* params = layout.FindSection(level);
    if (params == nullptr) return refuse(nullptr, nullptr, std::string("there is no \"") + level + "\"");
    // A field needs two cards up at once, and a run at least one field.
    if (params->GetInt("m_nMaxOpenItems", 3) < 2) {
      return refuse(params, "m_nMaxOpenItems", std::string(level) + ": \"m_nMaxOpenItems\" is below 2");
    }
    if (params->GetInt("m_nFieldsInTraining", 1) < 1) {
      return refuse(params, "m_nFieldsInTraining", std::string(level) + ": \"m_nFieldsInTraining\" is below 1");
    }
    const char* count = kLevelCounts[difficulty];
    const int32_t last = levels->GetInt(count, 0);
    if (last < 0 || last > kMaxTemplateNumber) {
      return refuse(levels, count, std::string("\"pairs_levels\" ") + count + " is out of range");
    }
    for (int32_t number = 0; number <= last; ++number) {
      char name[32];
      TemplateName(name, sizeof name, difficulty, number);
      const SIniSectionInfo* templ = layout.FindSection(name);
      // The count names a template the layout does not hold.
      if (templ == nullptr) return refuse(levels, count, std::string("template \"") + name + "\" is missing");
      const size_t cards = TemplatePlaces(*templ).size();
      if (cards == 0 || cards % 2 != 0) {
        return refuse(templ, nullptr, std::string("template \"") + name + "\" has no even number of cards");
      }
    }
  }
  return 0;
}

void CPairsBoard::InitLevel(int32_t difficulty) {
  m_nGameDifficuly = difficulty;
  m_nFieldsCount = 0;
  m_nScores = 0;
  m_nWrongPairsCount = 0;
  m_nRightPairsCount = 0;
  gameOver_ = false;
  fieldEndCountdown_ = -1;
  if (LoadLevelParams(difficulty) == 0) LoadNextTemplate();
}

int32_t CPairsBoard::LoadLevelParams(int32_t difficulty) {
  if (difficulty < 0 || difficulty > 2) return 1;
  const SIniSectionInfo* section = LayoutSection(kLevelSections[difficulty]);
  if (section == nullptr) return 1;
  params_.m_nPairsClosingDelay = section->GetInt("m_nPairsClosingDelay", 40);
  params_.m_nMaxOpenItems = section->GetInt("m_nMaxOpenItems", 3);
  // A field deals one kind at least.
  params_.m_nGenPairsTypeCount = BoundedLayoutInt(section, "m_nGenPairsTypeCount", 3, 1);
  params_.m_nLevelCost = section->GetInt("m_nLevelCost", 3000);
  params_.m_nWrongPairCost = section->GetInt("m_nWrongPairCost", -50);
  params_.m_nFreeLooksCount = section->GetInt("m_nFreeLooksCount", 1);
  params_.m_nFieldsInTraining = section->GetInt("m_nFieldsInTraining", 1);
  closingCounter_ = params_.m_nPairsClosingDelay;
  return 0;
}

int32_t CPairsBoard::LoadNextTemplate() {
  char key[32];
  ProgressKey(key, sizeof key, m_nGameDifficuly);
  const SIniSectionInfo* progress = profile_ != nullptr ? profile_->FindSection(kProgressSection) : nullptr;
  m_nNextTemplateIdx = progress != nullptr ? progress->GetInt(key, -1) : -1;
  const SIniSectionInfo* levels = LayoutSection("pairs_levels");
  if (levels == nullptr) return 1;
  const int32_t last =
      m_nGameDifficuly >= 0 && m_nGameDifficuly <= 2 ? levels->GetInt(kLevelCounts[m_nGameDifficuly], 0) : 0;
  m_nNextTemplateIdx += 1;
  if (m_nNextTemplateIdx > last || m_nNextTemplateIdx < 0) m_nNextTemplateIdx = 0;
  char name[32];
  TemplateName(name, sizeof name, m_nGameDifficuly, m_nNextTemplateIdx);
  LoadTemplate(name);
  DealCards();
  m_OpenItemsList.clear();
  fieldEndCountdown_ = -1;
  closingCounter_ = params_.m_nPairsClosingDelay;
  return 0;
}

void CPairsBoard::ResetCells() {
  for (auto& row : m_Field) {
    for (SPairsCard& card : row) {
      card = SPairsCard{};
      card.look = Draw(kinds_);
    }
  }
  m_nClosedItemsLeft = kPairsRows * kPairsColumns;
}

int32_t CPairsBoard::LoadTemplate(const char* name) {
  ResetCells();
  places_.clear();
  m_nClosedItemsLeft = 0;
  const SIniSectionInfo* section = name != nullptr ? LayoutSection(name) : nullptr;
  if (section == nullptr) return 0;
  places_ = TemplatePlaces(*section);
  for (const efcPoint& place : places_) m_Field[place.y][place.x].state = PAIRS_CLOSED;
  m_nClosedItemsLeft = static_cast<int32_t>(places_.size());
  return places_.size() % 2 == 0 ? 1 : 0;
}

void CPairsBoard::DealCards() {
  const int32_t places = static_cast<int32_t>(places_.size());
  if (places == 0 || places % 2 != 0 || kinds_ < 1) return;

  // The kinds of this field, each drawn from the pool without return; when
  // the field asks more kinds than there are, the last one is dealt again.
  std::vector<int32_t> pool(kinds_);
  for (int32_t i = 0; i < kinds_; ++i) pool[i] = i;
  std::vector<int32_t> taken;
  const int32_t wanted = std::max(1, params_.m_nGenPairsTypeCount);
  for (int32_t t = 0; t < wanted; ++t) {
    if (pool.empty()) {
      taken.push_back(taken.back());
      continue;
    }
    const int32_t j = Draw(static_cast<int32_t>(pool.size()));
    taken.push_back(pool[j]);
    pool.erase(pool.begin() + j);
  }

  std::vector<int32_t> left(places);
  for (int32_t i = 0; i < places; ++i) left[i] = i;
  size_t k = 0;
  while (!left.empty()) {
    int32_t pair[2];
    for (int32_t& place : pair) {
      const int32_t j = Draw(static_cast<int32_t>(left.size()));
      place = left[j];
      left.erase(left.begin() + j);
    }
    for (int32_t place : pair) {
      SPairsCard& card = m_Field[places_[place].y][places_[place].x];
      card = SPairsCard{};
      card.kind = taken[k] + 1;
      card.look = taken[k];
      card.state = PAIRS_CLOSED;
    }
    k = (k + 1) % taken.size();
  }
}

void CPairsBoard::StartTurning(SPairsCard& card, int32_t state) {
  card.state = state;
  card.animTicks = 0;
}

bool CPairsBoard::OpenCard(int32_t column, int32_t row) {
  if (column < 0 || column >= kPairsColumns || row < 0 || row >= kPairsRows) return false;
  SPairsCard& card = m_Field[row][column];
  if (card.state != PAIRS_CLOSED) return false;
  if (static_cast<int32_t>(m_OpenItemsList.size()) >= params_.m_nMaxOpenItems) return false;
  StartTurning(card, PAIRS_OPENING);
  CountUpTo(card.openCount);
  m_OpenItemsList.push_back(efcPoint{column, row});
  return true;
}

void CPairsBoard::CompleteField() {
  if (SIniSectionInfo* progress = ProgressSection()) {
    // Only this difficulty's key is replaced: the others keep their turn.
    char key[32];
    ProgressKey(key, sizeof key, m_nGameDifficuly);
    progress->ReplaceInt(key, m_nNextTemplateIdx);
  }
  m_OpenItemsList.clear();
  CountUpTo(m_nFieldsCount);
  m_nScores = HeldScore(int64_t{m_nScores} + params_.m_nLevelCost);
  if (m_nFieldsCount < params_.m_nFieldsInTraining) {
    LoadNextTemplate();
  } else {
    gameOver_ = true;
  }
}

EPairsTick CPairsBoard::Tick() {
  if (gameOver_) return EPairsTick::kNothing;
  if (fieldEndCountdown_ >= 0) {
    fieldEndCountdown_ -= 1;
    if (fieldEndCountdown_ <= 0) {
      fieldEndCountdown_ = -1;
      CompleteField();
      return gameOver_ ? EPairsTick::kRunOver : EPairsTick::kNextField;
    }
  }

  EPairsTick result = EPairsTick::kNothing;
  for (size_t position = 0; position + 1 < m_OpenItemsList.size(); position += 2) {
    const efcPoint a = m_OpenItemsList[position];
    const efcPoint b = m_OpenItemsList[position + 1];
    SPairsCard& first = m_Field[a.y][a.x];
    SPairsCard& second = m_Field[b.y][b.x];
    if (first.state != PAIRS_OPENED || second.state != PAIRS_OPENED) continue;
    if (first.kind == second.kind) {
      m_OpenItemsList.erase(m_OpenItemsList.begin() + position, m_OpenItemsList.begin() + position + 2);
      first.state = PAIRS_SOLVED;
      second.state = PAIRS_SOLVED;
      m_nClosedItemsLeft -= 2;
      CountUpTo(m_nRightPairsCount);
      if (m_nClosedItemsLeft <= 0) fieldEndCountdown_ = m_nGameOverDelay;
      continue;
    }
    if (first.judged == 0 || second.judged == 0) {
      first.judged = 1;
      second.judged = 1;
      if (first.openCount > params_.m_nFreeLooksCount && second.openCount > params_.m_nFreeLooksCount) {
        CountUpTo(m_nWrongPairsCount);
        first.openCount = 1;
        second.openCount = 1;
        result = EPairsTick::kWrongPair;
      }
    }
    closingCounter_ -= 1;
    if (closingCounter_ <= 0) {
      m_OpenItemsList.erase(m_OpenItemsList.begin() + position, m_OpenItemsList.begin() + position + 2);
      StartTurning(first, PAIRS_CLOSING);
      StartTurning(second, PAIRS_CLOSING);
      first.judged = 0;
      second.judged = 0;
      closingCounter_ = params_.m_nPairsClosingDelay;
    }
  }

  // The last pair needs no memory: it turns up by itself.
  if (m_nClosedItemsLeft == 2) {
    for (int32_t row = 0; row < kPairsRows; ++row) {
      for (int32_t column = 0; column < kPairsColumns; ++column) {
        if (m_Field[row][column].state == PAIRS_CLOSED) OpenCard(column, row);
      }
    }
  }

  for (auto& row : m_Field) {
    for (SPairsCard& card : row) {
      if (card.state != PAIRS_OPENING && card.state != PAIRS_CLOSING) continue;
      card.animTicks += 1;
      if (card.animTicks >= AnimationTicks(card)) {
        card.state = card.state == PAIRS_OPENING ? PAIRS_OPENED : PAIRS_CLOSED;
        card.animTicks = 0;
      }
    }
  }
  return result;
}

void CPairsBoard::ShowCursor() {
  if (m_ptCursor.x < 0) m_ptCursor = efcPoint{kPairsColumns / 2, kPairsRows / 2};
}

void CPairsBoard::PutCursor(int32_t column, int32_t row) {
  m_ptCursor = efcPoint{std::clamp(column, 0, kPairsColumns - 1), std::clamp(row, 0, kPairsRows - 1)};
}

void CPairsBoard::MoveCursor(int32_t dx, int32_t dy) {
  if (m_ptCursor.x < 0) {
    ShowCursor();
    return;
  }
  m_ptCursor.x = (m_ptCursor.x + dx + kPairsColumns) % kPairsColumns;
  m_ptCursor.y = (m_ptCursor.y + dy + kPairsRows) % kPairsRows;
}

int32_t CPairsBoard::SaveState(SIniSectionInfo* section) const {
  if (section == nullptr) return 0;
  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) {
      char key[32];
      std::snprintf(key, sizeof key, "m_Field[%d][%d]", static_cast<int>(row), static_cast<int>(column));
      const SPairsCard& card = m_Field[row][column];
      // The fourth number was always 0; it now carries the judged mark,
      // which older readers ignore.
      section->ReplaceRectRaw(key, efcRect{card.kind, card.state, card.openCount, card.judged});
    }
  }
  efcArray<efcPoint, const efcPoint&> open;
  for (const efcPoint& point : m_OpenItemsList) open.Add(point);
  section->ReplacePointList("m_OpenItemsList", open);
  const std::pair<const char*, int32_t> counters[] = {
      {"m_nNextTemplateIdx", m_nNextTemplateIdx}, {"m_nFieldsCount", m_nFieldsCount},
      {"m_nScores", m_nScores},                   {"m_nRightPairsCount", m_nRightPairsCount},
      {"m_nWrongPairsCount", m_nWrongPairsCount}, {"m_nClosedItemsLeft", m_nClosedItemsLeft},
      {"m_nGameDifficuly", m_nGameDifficuly}};
  for (const auto& [key, value] : counters) section->ReplaceInt(key, value);
  return 1;
}

int32_t CPairsBoard::LoadState(const SIniSectionInfo* section, const char** problem) {
  if (section == nullptr) return 0;
  const auto refuse = [problem](const char* why) {
    if (problem != nullptr) *problem = why;
    return CE_E_FAIL;
  };
  // The run is the running level's: its difficulty prices the fields and
  // the wrong pairs, and the results panel prices them at the same.
  const int32_t own = m_nGameDifficuly;
  if (const char* why = CheckRunDifficulty(section, own, 2)) return refuse(why);
  const SIniSectionInfo* levels = LayoutSection("pairs_levels");
  const int32_t lastTemplate =
      levels != nullptr && own >= 0 && own <= 2 ? levels->GetInt(kLevelCounts[own], 0) : kMaxTemplateNumber;
  constexpr int32_t kMostPairs = kPairsRows * kPairsColumns / 2;
  int32_t difficulty = own, templateIndex = 0, fields = 0, right = 0, wrong = 0;
  const SSavedBound table[] = {
      {"m_nGameDifficuly", own, own, &difficulty, own},
      // The template of the field on the board, one of the difficulty's.
      {"m_nNextTemplateIdx", 0, std::clamp(lastTemplate, 0, kMaxTemplateNumber), &templateIndex},
      // The run ends as its last field is completed: a saved one is before it.
      {"m_nFieldsCount", 0, std::max(0, params_.m_nFieldsInTraining - 1), &fields},
      // Every field of the run holds at most the board's pairs (below: those
      // of the fields done and the pairs solved on this one).
      {"m_nRightPairsCount", 0, HeldScore(int64_t{std::max(1, params_.m_nFieldsInTraining)} * kMostPairs), &right},
      // A wrong pair needs both cards turned up anew: taken as one a frame at
      // most, for as long as any clock counts.
      {"m_nWrongPairsCount", 0, kMostRunMoves, &wrong},
  };
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;

  SPairsCard cards[kPairsRows][kPairsColumns];
  efcRect record{0, 0, 0, 0};
  std::vector<int32_t> unsolvedByKind(static_cast<size_t>(kinds_) + 1, 0);
  int32_t dealt = 0;
  int32_t unsolved = 0;
  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) {
      char key[32];
      std::snprintf(key, sizeof key, "m_Field[%d][%d]", static_cast<int>(row), static_cast<int>(column));
      section->GetRectRaw(key, &record);  // a missing record repeats the one before
      SPairsCard& card = cards[row][column];
      card.kind = record.left;
      card.state = record.top;
      card.openCount = record.right;
      card.judged = record.bottom != 0 ? 1 : 0;
      if (card.kind < 0 || card.kind > kinds_) return refuse("a card's kind is out of range");
      if (card.state < PAIRS_EMPTY || card.state > PAIRS_SOLVED) return refuse("a card's state is out of range");
      if ((card.kind == 0) != (card.state == PAIRS_EMPTY)) return refuse("a card and its place disagree");
      // Turned up once a tap at most: one a frame, as long as a clock counts.
      if (card.openCount < 0 || card.openCount > kMostRunMoves) return refuse("a card's open count is out of range");
      card.look = card.kind > 0 ? card.kind - 1 : Draw(kinds_);
      if (card.kind > 0) ++dealt;
      if (IsUnsolved(card.state)) {
        ++unsolved;
        ++unsolvedByKind[card.kind];
      }
    }
  }
  if (dealt == 0) return refuse("the saved board holds no card");
  // Unsolved cards of a kind without a partner could never be matched.
  for (int32_t count : unsolvedByKind) {
    if (count % 2 != 0) return refuse("a card is left without its pair");
  }
  // The pairs solved on this board are counted among the run's.
  const int32_t solvedNow = (dealt - unsolved) / 2;
  if (right < solvedNow || right > fields * kMostPairs + solvedNow) return refuse("m_nRightPairsCount");

  efcArray<efcPoint, const efcPoint&> open;
  section->GetPointList("m_OpenItemsList", &open);
  // No card turns up while the level's most are up.
  if (open.GetSize() > std::max(0, params_.m_nMaxOpenItems)) return refuse("m_OpenItemsList");
  std::vector<efcPoint> openList;
  for (const efcPoint& point : open) {
    if (point.x < 0 || point.x >= kPairsColumns || point.y < 0 || point.y >= kPairsRows) {
      return refuse("a turned-up card lies outside the board");
    }
    if (!IsTurnedUp(cards[point.y][point.x].state)) return refuse("a listed card is not face up");
    if (std::find(openList.begin(), openList.end(), point) != openList.end()) return refuse("a card is listed twice");
    openList.push_back(point);
  }
  // Every face-up card must be listed, or nothing would turn it down again.
  int32_t turnedUp = 0;
  for (const auto& row : cards) {
    for (const SPairsCard& card : row) turnedUp += IsTurnedUp(card.state) ? 1 : 0;
  }
  if (turnedUp != static_cast<int32_t>(openList.size())) return refuse("a face-up card is not listed");

  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) m_Field[row][column] = cards[row][column];
  }
  m_OpenItemsList = std::move(openList);
  m_nNextTemplateIdx = templateIndex;
  m_nFieldsCount = fields;
  // Worked out from the fields done, never taken as saved.
  m_nScores = HeldScore(int64_t{fields} * params_.m_nLevelCost);
  m_nRightPairsCount = right;
  m_nWrongPairsCount = wrong;
  // Counted from the cards rather than trusted.
  m_nClosedItemsLeft = unsolved;
  gameOver_ = false;
  closingCounter_ = params_.m_nPairsClosingDelay;
  // A field saved while it was ending ends again; the countdown is not saved.
  fieldEndCountdown_ = unsolved == 0 ? m_nGameOverDelay : -1;
  return 1;
}

SRunResult CPairsBoard::Result() const {
  const int32_t wrongCost = params_.m_nWrongPairCost;
  // A field in its end pause is counted: the run's result is decided.
  const int32_t points = HeldScore(int64_t{m_nScores} + (RunAwaitsLastField() ? params_.m_nLevelCost : 0));
  SRunResult result;
  result.PlayerScore = HeldScore(int64_t{points} + int64_t{m_nWrongPairsCount} * wrongCost);
  result.PlayerDistance = points;
  result.PlayerTime = 1;  // Pairs reports no play time
  result.param[kPairsPoints] = points;
  result.param[kPairsWrongPairs] = m_nWrongPairsCount;
  // The fields and their price, so the results line shows what the points
  // are made of.
  result.param[kPairsFields] = FieldsAtEnd();
  result.param[kPairsPointsPerField] = params_.m_nLevelCost;
  result.param[kPairsPointsPerWrongPair] = wrongCost;
  return result;
}

// Geometry's rules, window free: the figures of the layout data and which one
// a player sees next (a shuffle bag in the profile), how a figure is turned
// and placed on the field, the interior angles of a polygon and the accuracy
// of a drawing against the model, the result levels, and the run's result
// and saved keys. The field window (geometry_windows.h) owns one model and
// draws it; randomness comes from injected sources so tests replay any run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

using GeometryFigure = std::vector<efcPoint>;
// 0..32767, as the program's Random().
using GeometryRandom = std::function<int32_t()>;
// lo..hi inclusive, as the math object's Random(lo, hi).
using GeometryRangeRandom = std::function<int32_t(int32_t, int32_t)>;
// The profile section holding the shuffle bag, found or made when asked;
// null when the store refuses one (the bag is then bypassed).
using GeometryBagSection = std::function<SIniSectionInfo*()>;

// The section keeps its historical spelling: saved profiles carry it.
constexpr const char* kGeometryBagSectionName = "geomery_lev_done";
// Beyond this a figure section's pick arithmetic no longer fits 32 bits.
constexpr int32_t kGeometryMaxFigures = 655;
// More corners than any figure a player redraws; larger point lists are
// refused as damaged data.
constexpr int32_t kGeometryMaxVertices = 64;

// Phases of a figure as the game window keeps them; >= 0 is the remember
// phase counting its ticks left.
constexpr int32_t kGeometryPhaseDraw = -1;
constexpr int32_t kGeometryPhaseEdit = -2;
constexpr int32_t kGeometryPhaseCompare = -3;

// The angle at a vertex between its neighbours, degrees in [0, 360).
double AngleAtVertex(efcPoint previous, efcPoint vertex, efcPoint next);

struct SGeometryAngles {
  // The points in the direction in which the angles are the interior ones.
  GeometryFigure points;
  // Hundredths of a degree; entry k belongs to points[k].
  std::vector<int32_t> angles;
};
SGeometryAngles CalcInteriorAngles(const GeometryFigure& points);

// Indices of the topmost vertices (within a tenth of the figure's height,
// y growing downward), ascending.
std::vector<int32_t> AnchorVertices(const GeometryFigure& points);

// Accuracy 0..100 of a drawing against a model with the tolerance percent of
// the model's angle sum. Only the angle sequence counts, aligned among the
// topmost vertices: size, position and drawing direction do not matter.
int32_t FigureAccuracy(const GeometryFigure& model, const GeometryFigure& drawing, int32_t percent);

// Turns a figure by angle / 4096 of a turn about the centre of its
// coordinate space (8.8 fixed point), centres its bounding box and maps the
// space onto a square of nine tenths of the field's smaller side, centred
// in the field, keeping the figure's shape. A turned figure larger than its
// space is shrunk to fit the square: every point lies on the field.
GeometryFigure PlaceFigure(const GeometryFigure& figure, efcSize space, efcSize field, int32_t angle);

// The result levels of "geometry_results_data": level k is the first whose
// bound at the difficulty reaches the accuracy.
class CGeometryResultTable {
 public:
  // Reads the levels (names translated); a missing section gives no level.
  void Load(const SIniSectionInfo* section);
  // Level 1..R or -1; name and points (each optional) empty and 0 without.
  int32_t Find(int32_t accuracy, int32_t difficulty, CString* name, int32_t* points) const;

 private:
  struct Level {
    std::vector<int32_t> percents;
    std::vector<int32_t> points;
    CString name;
  };
  std::vector<Level> levels_;
};

// Geometry's counters: param[k - 1] is how many of the run's figures reached
// result level k, so the results panel shows each level as a count and its
// price (levels past the eighth are not counted).
inline constexpr const char* kGeometryResultSlots[] = {"figures_level_1", "figures_level_2", "figures_level_3",
                                                       "figures_level_4", "figures_level_5", "figures_level_6",
                                                       "figures_level_7", "figures_level_8"};

class CGeometryModel {
 public:
  // layouts: the games layout set (the field's lists, the figures and the
  // result levels are read from it); bag: the profile's shuffle bag.
  CGeometryModel(const CeIniParser* layouts, GeometryBagSection bag, GeometryRandom random,
                 GeometryRangeRandom turn);

  // The field's size, which the placement maps the figures onto.
  void SetFieldSize(efcSize size) { field_ = size; }
  efcSize FieldSize() const { return field_; }

  // A new run at a difficulty: no accuracies yet. 0.
  int32_t InitLevel(int32_t difficulty);
  // Chooses, loads and places the next model figure; empties the drawing.
  void ChooseLevel();
  void ClearFigures();
  // The accuracy of the drawing, kept as the current one and appended to
  // the run's list.
  int32_t CompareFigures();
  int32_t FindResultLevel(int32_t accuracy, CString* name, int32_t* points) const;
  int32_t GetRememberTicks() const;
  int32_t GetFiguresLeft() const;
  int32_t GetTimePenalty() const;
  // The run's result from the game window's ticks.
  SRunResult CalcResults(uint32_t ticks) const;

  // "m_oFigureAccuracyPercentArr" and "m_nCurFigureAccuracyPercent". 1, or 0
  // without a section.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 1 restored; 0 without a section or for a damaged state (either key
  // missing: another game's run; an accuracy outside 0..100, more accuracies than the run's figures, a list whose
  // count is not its numbers'), which leaves the model as it was; the key
  // refused in *problem.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  GeometryFigure& Model() { return model_; }
  const GeometryFigure& Model() const { return model_; }
  GeometryFigure& Drawing() { return drawing_; }
  const GeometryFigure& Drawing() const { return drawing_; }
  int32_t Difficulty() const { return difficulty_; }
  // The figure index the last ChooseLevel loaded, -1 for none.
  int32_t FigureIndex() const { return figureIndex_; }

  std::vector<int32_t> m_oFigureAccuracyPercentArr;
  int32_t m_nCurFigureAccuracyPercent = 0;

 private:
  int32_t PickFromBag(const SIniSectionInfo* figures, int32_t count);

  const CeIniParser* layouts_;
  GeometryBagSection bag_;
  GeometryRandom random_;
  GeometryRangeRandom turn_;
  efcSize field_{0, 0};
  int32_t difficulty_ = 0;
  int32_t figureIndex_ = -1;
  std::vector<int32_t> rememberSeconds_;
  std::vector<int32_t> figuresPerRun_;
  std::vector<int32_t> missPercent_;
  std::vector<int32_t> timePenalty_;
  CGeometryResultTable results_;
  GeometryFigure model_;
  GeometryFigure drawing_;
};

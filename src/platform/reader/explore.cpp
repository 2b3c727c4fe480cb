// The explorer of the finished plot: the curves as drawn, their points of interest, and what is
// said and heard at a column (platform/reader/explore.h).
#include "platform/reader/explore.h"

#include <algorithm>
#include <cmath>  // Required for: std::fabs
#include <cstdio>
#include <cstdlib>  // Required for: std::strtod

#include "platform/view/program_view.h"  // Required for: the axes, the kinds of curve

namespace platform::explore {

namespace {

constexpr int kAxisRow = program_view::kAxisRow;     // the horizontal axis
constexpr int kAxisCol = program_view::kAxisColumn;  // the vertical axis
constexpr int kUnit = program_view::kUnit;           // pixels per unit

// Rows of one curve in a column closer than this are one stretch: where a steep curve (a
// tangent near its asymptote) moves several rows a step, its points are read as one run.
constexpr int kRunGap = 5;
// A value is said as a range when its run is taller than a unit (a steep stretch); shorter runs
// are one value, the middle row's.
constexpr int kRangeRows = kUnit;
// A crossing or a meeting spread over more columns than this is a curve running along the axis
// or along another curve, which has no one point to name.
constexpr int kWidestPoint = kUnit;
// A highest or lowest point whose top row is flat for more columns than this is a level stretch.
constexpr int kWidestTurn = 3 * kUnit;

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.2f", v);  // as the panels write their values
  return buf;
}

double x_of(int col) {
  return (col - kAxisCol) / static_cast<double>(kUnit);
}
double y_of(int row) {
  return (kAxisRow - row) / static_cast<double>(kUnit);
}

int middle(const Run& r) {
  return r.top + (r.bottom - r.top) / 2;
}

std::string value(const Run& r) {
  if (r.bottom - r.top > kRangeRows)
    return "de " + number(y_of(r.bottom)) + " a " + number(y_of(r.top));
  return number(y_of(middle(r)));
}

bool touch(const Run& a, const Run& b) {
  return a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
}

Shape shape_of(const std::string& kind, int colour) {
  namespace view = program_view;
  if (kind == view::kind_name(view::kCircle)) return Shape::circle;
  if (kind == view::kind_name(view::kParabola)) return Shape::parabola;
  if (!kind.empty()) return Shape::function;
  return colour == view::kind(view::kCircle).colour     ? Shape::circle
         : colour == view::kind(view::kParabola).colour ? Shape::parabola
                                                        : Shape::function;
}

// Maximal groups of consecutive columns where `holds` is true, as (first, last).
template <typename Holds>
std::vector<std::pair<int, int>> groups(Holds holds) {
  std::vector<std::pair<int, int>> out;
  for (int c = 0; c < kWidth; ++c) {
    if (!holds(c)) continue;
    int last = c;
    while (last + 1 < kWidth && holds(last + 1)) ++last;
    out.emplace_back(c, last);
    c = last;
  }
  return out;
}

// The side of the axis where the curve is in column `c`, by its run nearest the axis: -1 above,
// +1 below, 0 on it or not there.
int side(const Curve& curve, int c) {
  if (c < 0 || c >= kWidth || curve.columns[c].empty()) return 0;
  const Run* nearest = &curve.columns[c].front();
  auto distance = [](const Run& r) {
    return std::min(std::abs(r.top - kAxisRow), std::abs(r.bottom - kAxisRow));
  };
  for (const Run& r : curve.columns[c])
    if (distance(r) < distance(*nearest)) nearest = &r;
  const int m = middle(*nearest);
  return m < kAxisRow ? -1 : m > kAxisRow ? 1 : 0;
}

// The value in a panel's result line after its last ':' or '=' ("Raiz: -2.00", "x''=+1.00").
bool result_value(const std::string& line, double* v) {
  const size_t at = line.find_last_of(":=");
  if (at == std::string::npos || line.starts_with("Centro")) return false;
  const char* start = line.c_str() + at + 1;
  char* end = nullptr;
  *v = std::strtod(start, &end);
  return end != start;
}

// The panel's root nearest the column's x, as the panel states it; "" when none is near.
std::string root_near(const Curve& curve, int col) {
  const std::string* best = nullptr;
  double best_distance = 1;  // a root further than a unit from the crossing is not this one
  for (const std::string& line : curve.results) {
    double v;
    if (!result_value(line, &v)) continue;
    const double d = std::fabs(v - x_of(col));
    if (d < best_distance) best = &line, best_distance = d;
  }
  return best ? *best : "";
}

trace::Voice voice_of(int col, const std::vector<Run>& runs, size_t i) {
  return i < runs.size() ? trace::voice_at(col, middle(runs[i])) : trace::Voice{};
}

}  // namespace

Plot::Plot(std::vector<Curve> curves) : curves_(std::move(curves)) {
  for (Curve& c : curves_) c.columns.resize(kWidth);
  find_points();
}

Plot Plot::of(const PlotLog& log, const std::vector<BoardEntry>& board) {
  std::vector<uint8_t> colours;
  for (const PlotLog::Curve& c : log.curves()) colours.push_back(c.colour);
  const std::vector<int> drawn = curve_equations(colours, board);
  std::vector<Curve> curves;
  for (size_t i = 0; i < log.curves().size(); ++i) {
    const PlotLog::Curve& logged = log.curves()[i];
    Curve c;
    if (drawn[i] >= 0) {
      const BoardEntry& e = board[drawn[i]];
      c.equation = drawn[i] + 1;
      c.kind = e.kind;
      c.results = e.results;
    }
    c.shape = shape_of(c.kind, logged.colour);
    c.columns.resize(kWidth);
    for (int col = 0; col < kWidth; ++col) {
      std::vector<Run>& runs = c.columns[col];
      for (int row = 0; row < kHeight; ++row) {
        if (!logged.has(col, row)) continue;
        if (!runs.empty() && row - runs.back().bottom <= kRunGap)
          runs.back().bottom = static_cast<int16_t>(row);
        else
          runs.push_back(Run{static_cast<int16_t>(row), static_cast<int16_t>(row)});
      }
    }
    curves.push_back(std::move(c));
  }
  return Plot(std::move(curves));
}

void Plot::find_points() {
  points_.clear();
  const int n = static_cast<int>(curves_.size());
  for (int k = 0; k < n; ++k) {
    const Curve& curve = curves_[k];
    const auto& cols = curve.columns;
    auto add = [&](int col, What what) { points_.push_back(Point{col, what, k}); };

    // The horizontal axis: the columns where a run holds the axis row.
    for (auto [first, last] : groups([&](int c) {
           for (const Run& r : cols[c])
             if (r.top <= kAxisRow && r.bottom >= kAxisRow) return true;
           return false;
         })) {
      if (last - first + 1 > kWidestPoint) continue;
      const int before = side(curve, first - 1), after = side(curve, last + 1);
      add((first + last) / 2, before != 0 && before == after ? What::touches_x : What::crosses_x);
    }
    if (!cols[kAxisCol].empty()) add(kAxisCol, What::crosses_y);

    if (curve.shape == Shape::circle) {
      int left = -1, right = -1, top = kHeight, bottom = -1;
      for (int c = 0; c < kWidth; ++c) {
        if (cols[c].empty()) continue;
        if (left < 0) left = c;
        right = c;
        top = std::min<int>(top, cols[c].front().top);
        bottom = std::max<int>(bottom, cols[c].back().bottom);
      }
      if (left < 0) continue;
      // A circle cut by an edge of the screen has no leftmost (...) point on it.
      if (left > 0) add(left, What::leftmost);
      if (right < kWidth - 1) add(right, What::rightmost);
      auto centre_of = [&](auto holds) {
        const auto g = groups(holds);
        return g.empty() ? -1 : (g.front().first + g.front().second) / 2;
      };
      if (top > 0) {
        int c = centre_of([&](int c) { return !cols[c].empty() && cols[c].front().top == top; });
        if (c >= 0) add(c, What::top);
      }
      if (bottom < kHeight - 1) {
        int c =
            centre_of([&](int c) { return !cols[c].empty() && cols[c].back().bottom == bottom; });
        if (c >= 0) add(c, What::bottom);
      }
      continue;
    }

    // Highest and lowest points of a curve that is one run a column: a level stretch of its top
    // (bottom) row with the curve lower (higher) on both sides and joined to it.
    auto one = [&](int c) { return c >= 0 && c < kWidth && cols[c].size() == 1; };
    const What high = curve.shape == Shape::parabola ? What::vertex : What::highest;
    const What low = curve.shape == Shape::parabola ? What::vertex : What::lowest;
    for (int c = 0; c < kWidth; ++c) {
      if (!one(c)) continue;
      const Run r = cols[c][0];
      int last = c;
      while (one(last + 1) && cols[last + 1][0].top == r.top) ++last;
      const int width = last - c + 1;
      if (one(c - 1) && one(last + 1) && width <= kWidestTurn && r.top > 0) {
        const Run a = cols[c - 1][0], b = cols[last + 1][0];
        if (a.top > r.top && b.top > r.top && a.top <= cols[c][0].bottom + 1 &&
            b.top <= cols[last][0].bottom + 1)
          add((c + last) / 2, high);
      }
      c = last;
    }
    for (int c = 0; c < kWidth; ++c) {
      if (!one(c)) continue;
      const Run r = cols[c][0];
      int last = c;
      while (one(last + 1) && cols[last + 1][0].bottom == r.bottom) ++last;
      const int width = last - c + 1;
      if (one(c - 1) && one(last + 1) && width <= kWidestTurn && r.bottom < kHeight - 1) {
        const Run a = cols[c - 1][0], b = cols[last + 1][0];
        if (a.bottom < r.bottom && b.bottom < r.bottom && a.bottom >= cols[c][0].top - 1 &&
            b.bottom >= cols[last][0].top - 1) {
          add((c + last) / 2, low);
          // The row just above the axis holds the heights up to a twentieth: a curve turning
          // there from above touches the axis without a point on the axis row.
          if (r.bottom == kAxisRow - 1) add((c + last) / 2, What::touches_x);
        }
      }
      c = last;
    }
  }

  // Where two curves meet: a run of one touches a run of the other.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (auto [first, last] : groups([&](int c) {
             for (const Run& a : curves_[i].columns[c])
               for (const Run& b : curves_[j].columns[c])
                 if (touch(a, b)) return true;
             return false;
           }))
        if (last - first + 1 <= kWidestPoint)
          points_.push_back(Point{(first + last) / 2, What::meet, i, j});

  std::stable_sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) {
    return a.col != b.col ? a.col < b.col : a.curve < b.curve;
  });
}

int Plot::next_point(int col) const {
  for (const Point& p : points_)
    if (p.col > col) return p.col;
  return -1;
}

int Plot::previous_point(int col) const {
  for (auto p = points_.rbegin(); p != points_.rend(); ++p)
    if (p->col < col) return p->col;
  return -1;
}

std::string Plot::name(int curve) const {
  const int e = curves_[curve].equation;
  return e > 0 ? "Equação " + std::to_string(e) : "Curva " + std::to_string(curve + 1);
}

std::string Plot::words_at(int col) const {
  std::vector<std::string> said{"x " + number(x_of(col)) + "."};
  for (const Point& p : points_) {
    if (p.col != col) continue;
    const Curve& c = curves_[p.curve];
    std::string lower = name(p.curve);
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');  // "da equação 2"
    const std::string circle = joined(c.results, ", ");
    auto with = [](std::string s, const std::string& values) {
      return values.empty() ? s + "." : s + ": " + values + ".";
    };
    switch (p.what) {
      case What::crosses_x:
        said.push_back(with(name(p.curve) + " corta o eixo x", root_near(c, col)));
        break;
      case What::touches_x:
        said.push_back(with(name(p.curve) + " toca o eixo x", root_near(c, col)));
        break;
      case What::crosses_y:
        said.push_back(name(p.curve) + " corta o eixo y.");
        break;
      case What::vertex:
        said.push_back("Vértice da " + lower + ".");
        break;
      case What::highest:
        said.push_back("Ponto mais alto da " + lower + ".");
        break;
      case What::lowest:
        said.push_back("Ponto mais baixo da " + lower + ".");
        break;
      case What::leftmost:
        said.push_back(with("Ponto mais à esquerda da " + lower, circle));
        break;
      case What::rightmost:
        said.push_back(with("Ponto mais à direita da " + lower, circle));
        break;
      case What::top:
        said.push_back(with("Ponto mais alto da " + lower, circle));
        break;
      case What::bottom:
        said.push_back(with("Ponto mais baixo da " + lower, circle));
        break;
      case What::meet: {
        const int a = curves_[p.curve].equation, b = curves_[p.other].equation;
        said.push_back(a > 0 && b > 0 ? "Equações " + std::to_string(a) + " e " +
                                            std::to_string(b) + " se encontram."
                                      : name(p.curve) + " e " + name(p.other) + " se encontram.");
        break;
      }
    }
  }
  bool any = false;
  for (size_t k = 0; k < curves_.size(); ++k) {
    const std::vector<Run>& runs = curves_[k].columns[col];
    if (runs.empty()) continue;
    any = true;
    std::vector<std::string> values;
    for (const Run& r : runs) values.push_back(value(r));
    said.push_back(
        joined({name(static_cast<int>(k)), curves_[k].kind, "y " + joined(values, " e ")}, ", ") +
        ".");
  }
  if (!any) said.push_back("Nenhuma curva.");
  return joined(said, " ");
}

std::vector<trace::Step> Plot::sounds_at(int col) const {
  std::vector<trace::Step> out;
  bool point = false;
  for (const Point& p : points_) point |= p.col == col;
  for (const Curve& c : curves_) {
    const std::vector<Run>& runs = c.columns[col];
    if (runs.empty()) continue;
    trace::Step tone;
    tone.ms = kToneMs;
    tone.cue = point && out.empty() ? trace::kPointCue : trace::kNoCue;
    tone.right = voice_of(col, runs, 0);
    tone.left = voice_of(col, runs, 1);
    out.push_back(tone);
    trace::Step pause;
    pause.ms = kPauseMs;
    out.push_back(pause);
  }
  return out;
}

std::vector<trace::Step> Plot::sweep() const {
  std::vector<trace::Step> out;
  for (const Curve& c : curves_) {
    for (int col = 0; col < kWidth; ++col) {
      trace::Step s;
      s.ms = kSweepColumnMs;
      s.cue = col == 0 ? trace::kCurveCue : trace::kNoCue;
      s.right = voice_of(col, c.columns[col], 0);
      s.left = voice_of(col, c.columns[col], 1);
      out.push_back(s);
    }
    trace::Step pause;
    pause.ms = 4 * kPauseMs;
    out.push_back(pause);
  }
  return out;
}

std::string Plot::sweep_words() const {
  if (curves_.empty()) return "Nenhuma curva na tela.";
  std::vector<std::string> names;
  for (size_t k = 0; k < curves_.size(); ++k)
    names.push_back(joined({name(static_cast<int>(k)), curves_[k].kind}, ", "));
  return "Da esquerda para a direita: " + joined(names, "; ") + ".";
}

// The keys are those the finished plot screen reads and ignores and that neither the window nor
// the page keeps for itself: the arrows and Enter, which the page already takes for the program,
// and Home, End, Page Up and Page Down, which nothing on the page uses. Not Space, Tab, letters or
// digits: the page leaves Space and Tab to the browser (its buttons, screen readers' own keys),
// and letters and digits are the editor's. Ctrl+arrows jump like words in a text; Alt is left to
// the window (Alt+Enter) and the browser (Alt+arrows).
Action action_of(Key key, Modifiers mods) {
  if (mods.alt) return Action::none;  // Alt+Enter is the window's; Alt+arrows are no keys here
  switch (key) {
    case Key::kLeft:
      return mods.ctrl ? Action::previous_point : mods.shift ? Action::unit_left : Action::left;
    case Key::kRight:
      return mods.ctrl ? Action::next_point : mods.shift ? Action::unit_right : Action::right;
    case Key::kHome:
      return Action::first;
    case Key::kEnd:
      return Action::last;
    case Key::kPageUp:
      return Action::previous_point;
    case Key::kPageDown:
      return Action::next_point;
    case Key::kUp:
      return Action::where;
    case Key::kEnter:
    case Key::kKeypadEnter:
      return mods.ctrl ? Action::none : Action::sweep;
    default:
      return Action::none;
  }
}

int moved(const Plot& plot, int col, Action action) {
  auto clamp = [](int c) { return std::clamp(c, 0, kWidth - 1); };
  switch (action) {
    case Action::left:
      return clamp(col - 1);
    case Action::right:
      return clamp(col + 1);
    case Action::unit_left:
      return clamp(col - kUnit);
    case Action::unit_right:
      return clamp(col + kUnit);
    case Action::first:
      return 0;
    case Action::last:
      return kWidth - 1;
    case Action::next_point: {
      const int p = plot.next_point(col);
      return p < 0 ? col : p;
    }
    case Action::previous_point: {
      const int p = plot.previous_point(col);
      return p < 0 ? col : p;
    }
    default:
      return col;
  }
}

void with_cursor(const uint8_t* fb, int col, uint8_t* out) {
  // Yellow, a colour no curve has, over the black and over the white of the frame, the axes and
  // their labels (the cursor starts on the vertical axis, and the last column is the frame's);
  // the curves' own pixels show through it.
  constexpr uint8_t kBlack = 0, kYellow = 14, kWhite = 15;
  std::copy(fb, fb + kWidth * kHeight, out);
  for (int row = 0; row < kHeight; ++row) {
    uint8_t& p = out[row * kWidth + col];
    if (p == kBlack || p == kWhite) p = kYellow;
  }
}

}  // namespace platform::explore

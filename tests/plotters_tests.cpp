// The plotters: the line, the parabola, the circle and the nine trigonometric sweeps, step by step.
#include <cmath>
#include <limits>
#include <string>

#include "GRAFICOS.h"
#include "support/fixture.h"
#include "support/plot_steps.h"

namespace {

using Plotters = CurvanaTest;

// The box that holds every lit pixel.
struct Bounds {
  int left = 9999, top = 9999, right = -1, bottom = -1;
};
Bounds bounds(const Pixels& pixels) {
  Bounds b;
  for (const Pixel& p : pixels) {
    b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

Pixels in_colour(std::initializer_list<std::pair<int, int>> points, int colour) {
  Pixels out;
  for (auto [x, y] : points) out.push_back({x, y, colour});
  std::sort(out.begin(), out.end(),
            [](const Pixel& l, const Pixel& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
  return out;
}

struct Expected {
  std::string name;
  std::function<void()> plot;
  uint64_t steps;
  Pixels first, second, last;  // what steps 1, 2 and the last one draw on the screen
};

void check_steps(platform::ScriptedDisplay& screen, const Expected& e) {
  SCOPED_TRACE(e.name);
  PlotRun run = record_plot(screen, e.plot, {1, 2, kLastStep});
  EXPECT_EQ(run.steps, e.steps);
  EXPECT_EQ(run.drawn[1], e.first);
  EXPECT_EQ(run.drawn[2], e.second);
  EXPECT_EQ(run.drawn[kLastStep], e.last);
}

}  // namespace

TEST_F(Plotters, grau1_sweeps_outwards_from_the_vertical_axis_until_both_points_are_off) {
  float a, b;
  auto line = [&](float pa, float pb) {
    return [&, pa, pb] {
      a = pa, b = pb;
      grau1(&a, &b);
    };
  };
  const Expected cases[] = {
      // Ends near x = 12 once one point is at the top and the other at the bottom.
      {"y = x", line(1, 0), 11999, in_colour({{320, 240}}, 12),
       in_colour({{320, 239}, {319, 240}}, 12), in_colour({{559, 0}, {80, 479}}, 12)},
      // (x, y) leaves the top at x = 4; the sweep goes on until its mirror reaches the bottom.
      {"y = 2x + 4", line(2, 4), 8001, in_colour({{320, 160}}, 12),
       in_colour({{320, 159}, {319, 160}}, 12), in_colour({{160, 479}}, 12)},
      // Steep: both points leave the screen together after about 120 steps.
      {"y = 100x", line(100, 0), 120, in_colour({{320, 240}}, 12),
       in_colour({{320, 237}, {319, 242}}, 12), in_colour({{322, 1}, {317, 478}}, 12)},
      // Horizontal: swept to x = 16.
      {"y = 3", line(0, 3), 15998, in_colour({{320, 180}}, 12),
       in_colour({{320, 180}, {319, 180}}, 12), in_colour({{639, 180}, {0, 180}}, 12)},
  };
  for (const Expected& e : cases) check_steps(screen, e);

  plot_whole(screen, line(0, 3));
  EXPECT_EQ(count_colour(0, 180, 639, 180, 12), 640);
  EXPECT_EQ(lit_pixels().size(), 640u);
  EXPECT_EQ(a, 0);  // the inputs are only read
  EXPECT_EQ(b, 3);
}

TEST_F(Plotters, grau2_sweeps_from_the_vertex_while_the_curve_is_in_the_band) {
  float a, b, c;
  auto parabola = [&](float pa, float pb, float pc) {
    return [&, pa, pb, pc] {
      a = pa, b = pb, c = pc;
      grau2(&a, &b, &c);
    };
  };
  const Expected cases[] = {
      // The vertex (0, -4) itself is not drawn; the pair that first leaves the band still is, and
      // its row truncates toward zero onto row 0.
      {"y = x^2 - 4", parabola(1, 0, -4), 4001, in_colour({{319, 319}, {320, 319}}, 2),
       in_colour({{319, 319}, {320, 319}}, 2), in_colour({{239, 0}, {400, 0}}, 2)},
      // No real roots: drawn all the same.
      {"y = x^2 + 1", parabola(1, 0, 1), 3317, in_colour({{319, 219}, {320, 219}}, 2),
       in_colour({{319, 219}, {320, 219}}, 2), in_colour({{253, 0}, {386, 0}}, 2)},
      // m = 40: the mirror points are symmetric about column 340; the last pair is on row 480.
      {"y = -x^2 + 2x + 3",
       parabola(-1, 2, 3),
       4001,
       in_colour({{339, 160}, {340, 160}}, 2),
       in_colour({{339, 160}, {340, 160}}, 2),
       {}},
      // The vertex lies below the screen: the first test fails, nothing is drawn.
      {"y = x^2 - 20", parabola(1, 0, -20), 0, {}, {}, {}},
  };
  for (const Expected& e : cases) check_steps(screen, e);

  // Every pair mirrors about column 340 (columns 339 - d and 340 + d).
  auto run = record_plot(screen, parabola(-1, 2, 3), {500, 1500, 3000});
  for (long k : {500, 1500, 3000}) {
    ASSERT_EQ(run.drawn[k].size(), 2u) << k;
    EXPECT_EQ(run.drawn[k][0].x + run.drawn[k][1].x, 679) << k;
  }
}

// No x² term: the curve y = b·x + c is a line, drawn like grau1's but in the parabola's green
// (and never a division by zero or an endless sweep).
TEST_F(Plotters, grau2_with_no_square_term_draws_the_line_in_green) {
  float a, b, c;
  struct Case {
    float b, c;
  } cases[] = {{2, 1}, {0, 3}, {-1, 0}, {0, -20}};
  for (auto [pb, pc] : cases) {
    SCOPED_TRACE(std::to_string(pb) + ", " + std::to_string(pc));
    uint64_t steps_line = plot_whole(screen, [&] {
      a = pb, b = pc;
      grau1(&a, &b);
    });
    Pixels line = lit_pixels();
    for (Pixel& p : line) p.colour = 2;
    uint64_t steps = plot_whole(screen, [&] {
      a = 0, b = pb, c = pc;
      grau2(&a, &b, &c);
    });
    EXPECT_EQ(steps, steps_line);
    EXPECT_EQ(lit_pixels(), line);
  }
}

TEST_F(Plotters, circunferencia_sweeps_its_width_from_the_leftmost_point) {
  float a, b, r;
  auto circle = [&](float pa, float pb, float pr) {
    return [&, pa, pb, pr] {
      a = pa, b = pb, r = pr;
      circunferencia(&a, &b, &r);
    };
  };
  const float root2 = static_cast<float>(std::sqrt(2.0));
  const Expected cases[] = {
      {"r = 5", circle(0, 0, 5), 10001, in_colour({{220, 240}}, 11),
       in_colour({{220, 238}, {220, 242}}, 11), in_colour({{420, 239}, {420, 241}}, 11)},
      {"r = sqrt 2 about (-1, 0)", circle(-1, 0, root2), 2829, in_colour({{272, 240}}, 11),
       in_colour({{272, 239}, {272, 241}}, 11), in_colour({{328, 240}}, 11)},
      {"r = 0", circle(0, 0, 0), 1, in_colour({{320, 240}}, 11), {}, in_colour({{320, 240}}, 11)},
  };
  for (const Expected& e : cases) check_steps(screen, e);

  struct Shape {
    float a, b, r;
    Bounds box;
  } shapes[] = {{0, 0, 5, {220, 140, 420, 340}},
                {2, -1, 3, {300, 200, 420, 320}},
                {-1, 0, root2, {272, 212, 328, 268}}};
  for (const Shape& s : shapes) {
    plot_whole(screen, circle(s.a, s.b, s.r));
    Bounds got = bounds(lit_pixels());
    EXPECT_EQ(got.left, s.box.left) << s.a << " " << s.b << " " << s.r;
    EXPECT_EQ(got.top, s.box.top) << s.a << " " << s.b << " " << s.r;
    EXPECT_EQ(got.right, s.box.right) << s.a << " " << s.b << " " << s.r;
    EXPECT_EQ(got.bottom, s.box.bottom) << s.a << " " << s.b << " " << s.r;
  }
  plot_whole(screen, circle(0, 0, 5));
  EXPECT_EQ(platform::pixel_at(320, 140), 11);
  EXPECT_EQ(platform::pixel_at(320, 340), 11);
}

// A NaN radius (negative right-hand side) draws nothing; a circle so far out that x + 0.001
// rounds back to x still ends its sweep; points that far off never wrap onto the screen.
TEST_F(Plotters, circunferencia_without_a_radius_or_far_out_ends_and_draws_nothing) {
  float a, b, r;
  struct Case {
    const char* name;
    float a, b, r;
    uint64_t most_steps;
  } cases[] = {
      {"NaN radius", 0, 0, std::numeric_limits<float>::quiet_NaN(), 0},
      // From x = 32 586 on the float takes steps of 2^-9 until 32 768, where it stops moving.
      {"centre at x = 32767", 32767, 0, std::sqrt(32767.0f), 100000},
      // Starts beyond 32 768: one step.
      {"centre at x = -32767", -32767, 0, std::sqrt(32767.0f), 1},
      {"centre at y = 32767", 0, 32767, 181, 362001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    uint64_t steps = plot_whole(screen, [&] {
      a = k.a, b = k.b, r = k.r;
      circunferencia(&a, &b, &r);
    });
    EXPECT_LE(steps, k.most_steps);
    EXPECT_EQ(lit_pixels(), Pixels{});
  }
}

namespace {

// True when the pixel lies within two pixels of the curve y = f(x) of the plane: the oracle for
// curves so steep that only a few of their points fall on the screen.
bool near_curve(const Pixel& p, const std::function<double(double)>& f) {
  double x0 = (p.x - 320 - 2) / 20.0, x1 = (p.x - 320 + 3) / 20.0;
  double y0 = (240 - p.y - 3) / 20.0, y1 = (240 - p.y + 2) / 20.0;
  for (double x = x0; x <= x1; x += 1e-6) {
    double y = f(x);
    if (y >= y0 && y <= y1) return true;
  }
  return false;
}

}  // namespace

// Coefficients so large that rows leave the 16-bit range everywhere but where the curve crosses
// the screen: every point drawn lies on the curve, none wraps round onto the screen.
TEST_F(Plotters, far_off_points_never_wrap_onto_the_screen) {
  float a, b, c;
  struct Line {
    float a, b;
  } lines[] = {{32767, 32767}, {-32768, 32767}, {30000, -32768}};
  for (auto [pa, pb] : lines) {
    plot_whole(screen, [&] {
      a = pa, b = pb;
      grau1(&a, &b);
    });
    Pixels lit = lit_pixels();
    EXPECT_LT(lit.size(), 20u);
    for (const Pixel& p : lit)
      EXPECT_TRUE(near_curve(p, [&](double x) { return pa * x + pb; })) << pa << " " << pb << p;
  }
  // Vertex (0, -2) on the screen, arms as steep as 32767·x² - 2: a few steps, all near x = 0.
  uint64_t steps = plot_whole(screen, [&] {
    a = 32767, b = 0, c = -2;
    grau2(&a, &b, &c);
  });
  EXPECT_LT(steps, 30u);
  for (const Pixel& p : lit_pixels())
    EXPECT_TRUE(near_curve(p, [](double x) { return 32767 * x * x - 2; })) << p;

  // 20·3277 is 65540, which in 16 bits would wrap to 4 and lay a flat curve across the screen;
  // computed in full, y = 3277·f(x) crosses the screen only where f(x) is near 0.
  float n = 3277, o = 32767;
  struct Trig {
    void (*plot)(float*);
    double (*f)(double);
  } members[] = {{cvezes, [](double x) { return std::cos(x); }},
                 {svezes, [](double x) { return std::sin(x); }},
                 {tvezes, [](double x) { return std::tan(x); }}};
  for (auto [plot, f] : members) {
    uint64_t full = plot_whole(screen, [&] { plot(&n); });
    EXPECT_EQ(full, 15998u);
    Pixels lit = lit_pixels();
    EXPECT_LT(lit.size(), 400u);
    for (const Pixel& p : lit)
      EXPECT_TRUE(near_curve(p, [&](double x) { return 3277 * f(x); })) << p;
  }
  // y = 32767 + 32767·sin x touches the screen only at its minima.
  float big = 32767;
  plot_whole(screen, [&] { smais(&big, &o); });
  for (const Pixel& p : lit_pixels())
    EXPECT_TRUE(near_curve(p, [](double x) { return 32767 + 32767 * std::sin(x); })) << p;
  // Beyond 16 bits the coefficient is cut to the largest one: still far off, never wrapped.
  float huge = 1e30f;
  plot_whole(screen, [&] { cvezes(&huge); });
  for (const Pixel& p : lit_pixels())
    EXPECT_TRUE(near_curve(p, [](double x) { return 32767 * std::cos(x); })) << p;
}

TEST_F(Plotters, trigonometric_sweeps_cover_the_whole_width) {
  float n, o;
  auto two = [&](void (*plot)(float*, float*), float pn, float po) {
    return [&, plot, pn, po] {
      n = pn, o = po;
      plot(&n, &o);
    };
  };
  auto one = [&](void (*plot)(float*), float pn) {
    return [&, plot, pn] {
      n = pn;
      plot(&n);
    };
  };
  const Expected cases[] = {
      {"cvezes 1", one(cvezes, 1), 15998, in_colour({{320, 220}}, 10),
       in_colour({{320, 220}, {319, 220}}, 10), in_colour({{639, 259}, {0, 259}}, 10)},
      {"cmais 2 3", two(cmais, 2, 3), 15998, in_colour({{320, 140}}, 10),
       in_colour({{320, 140}, {319, 140}}, 10), in_colour({{639, 257}, {0, 257}}, 10)},
      {"cmenos 2 -3", two(cmenos, 2, -3), 15998, in_colour({{320, 260}}, 10),
       in_colour({{320, 259}, {319, 259}}, 10), in_colour({{639, 142}, {0, 142}}, 10)},
      {"smais 2 3", two(smais, 2, 3), 15998, in_colour({{320, 200}}, 12),
       in_colour({{320, 199}, {319, 200}}, 12), in_colour({{639, 217}, {0, 182}}, 12)},
      {"svezes 1", one(svezes, 1), 15998, in_colour({{320, 240}}, 12),
       in_colour({{320, 239}, {319, 240}}, 12), in_colour({{639, 245}, {0, 234}}, 12)},
      {"tvezes 1", one(tvezes, 1), 15998, in_colour({{320, 240}}, 9),
       in_colour({{320, 239}, {319, 240}}, 9), in_colour({{639, 233}, {0, 246}}, 9)},
      {"tmais -1 2", two(tmais, -1, 2), 15998, in_colour({{320, 260}}, 9),
       in_colour({{320, 259}, {319, 260}}, 9), in_colour({{639, 247}, {0, 272}}, 9)},
      // Cut toward zero: -2.7 draws as -2, 3.9 as 3.
      {"cvezes -2.7", one(cvezes, -2.7f), 15998, in_colour({{320, 280}}, 10),
       in_colour({{320, 279}, {319, 279}}, 10), in_colour({{639, 201}, {0, 201}}, 10)},
      {"smais 0.5 3.9", two(smais, 0.5f, 3.9f), 15998, in_colour({{320, 240}}, 12),
       in_colour({{320, 239}, {319, 240}}, 12), in_colour({{639, 257}, {0, 222}}, 12)},
      // Entirely off the screen: the full sweep all the same.
      {"cmais 100 1", two(cmais, 100, 1), 15998, {}, {}, {}},
  };
  for (const Expected& e : cases) check_steps(screen, e);
}

TEST_F(Plotters, minus_forms_draw_what_the_plus_forms_draw) {
  float n = 2, o = -3;
  struct Pair {
    void (*plus)(float*, float*);
    void (*minus)(float*, float*);
  } pairs[] = {{cmais, cmenos}, {smais, smenos}, {tmais, tmenos}};
  for (auto [plus, minus] : pairs) {
    plot_whole(screen, [&] { plus(&n, &o); });
    std::vector<uint8_t> expected = snapshot();
    plot_whole(screen, [&] { minus(&n, &o); });
    EXPECT_EQ(compare_screens(expected, snapshot(), "minus_form"), "");
  }
  EXPECT_EQ(n, 2);  // the inputs are only read
  EXPECT_EQ(o, -3);
}

TEST_F(Plotters, tangent_branches_are_not_joined_and_huge_rows_stay_off) {
  float n = 1;
  plot_whole(screen, [&] { tvezes(&n); });
  // x within 0.08 of ±π/2 (columns 350 to 352 and 287 to 289): the rows are off the screen,
  // those nearest the asymptote beyond the 16-bit range.
  EXPECT_EQ(count_colour(350, 0, 352, 479, 9), 0);
  EXPECT_EQ(count_colour(287, 0, 289, 479, 9), 0);
  EXPECT_GT(count_colour(340, 0, 349, 479, 9), 0);
}

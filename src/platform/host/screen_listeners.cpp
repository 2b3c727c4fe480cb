// The features on the library's listener list (platform/host/screen_listeners.h).
#include "platform/host/screen_listeners.h"

#include "platform/reader/announce.h"
#include "platform/library/observers.h"
#include "platform/reader/plotlog.h"
#include "platform/reader/textmodel.h"
#include "platform/sound/trace.h"

namespace platform {

namespace {

// The text model follows every drawing operation; its hooks take palette indices.
class TextModelFeed final : public ScreenListener {
 public:
  void cleared() override { text_model().cleared(); }
  void filled(int left, int top, int right, int bottom) override {
    text_model().filled(left, top, right, bottom);
  }
  void line_point(int x, int y) override { text_model().drawn(x, y); }
  void text(int16_t x, int16_t y, int16_t colour, const char* text) override {
    text_model().text(x, y, static_cast<uint8_t>(colour & 15),
                      reinterpret_cast<const unsigned char*>(text));
  }
  void pixel(int16_t x, int16_t y, int16_t colour) override {
    text_model().plotted(x, y, static_cast<uint8_t>(colour & 15));
  }
};

// The plot log keeps the points of the curves.
class PlotLogFeed final : public ScreenListener {
 public:
  void cleared() override { plot_log().cleared(); }
  void pixel(int16_t x, int16_t y, int16_t colour) override {
    plot_log().plotted(x, y, static_cast<uint8_t>(colour & 15));
  }
};

// The screen reader looks at the text model when the program waits.
class ReaderFeed final : public ScreenListener {
 public:
  void key_wanted() override { screen_settled(); }
  void waited(int16_t ms) override { screen_waited(ms); }
};

TextModelFeed text_feed;
PlotLogFeed plot_feed;
ReaderFeed reader_feed;

}  // namespace

void install_screen_listeners() {
  add_listener(&text_feed, ListenerRank::kModel);
  add_listener(&plot_feed, ListenerRank::kModel);
  add_listener(&reader_feed, ListenerRank::kReader);
  add_listener(&trace::listener(), ListenerRank::kReader);
}

}  // namespace platform

// The policies of the desktop's speech: what waits for the service, when a lost one is tried
// again, and the language asked for.
#include "platform/reader/speech_queue.h"

#include <gtest/gtest.h>

namespace {

using platform::Backoff;
using platform::Utterance;
using platform::UtteranceQueue;

// Pops at one fixed time until the queue gives nothing more. Entries too old at `now` are passed
// over by pop(), so they are missing from the result instead of ending the loop.
std::vector<std::string> drain(UtteranceQueue& q, int64_t now) {
  std::vector<std::string> out;
  while (auto e = q.pop(now)) out.push_back(e->utterance.text);
  return out;
}

TEST(UtteranceQueue, keeps_the_latest_screen_and_every_question_within_its_bounds) {
  struct Case {
    const char* name;
    // The flag marks a question. A later entry without the flag replaces a waiting one without it,
    // while flagged entries stay until they are said, go stale or are pushed out by a full queue.
    std::vector<std::pair<Utterance, int64_t>> pushed;  // and when
    int64_t popped_at;
    std::vector<std::string> said;
    // Counts every way of losing an entry: replaced, pushed out or stale. Three menu labels in a
    // row leave one said and two dropped.
    int dropped;
  } cases[] = {
      {"one", {{{"Novo.", false}, 0}}, 0, {"Novo."}, 0},
      {"the menu moved on before it was said",
       {{{"Novo.", false}, 0}, {{"Editar.", false}, 1}, {{"Apagar.", false}, 2}},
       2,
       {"Apagar."},
       2},
      {"a question waits behind the screen it was asked on",
       {{{"Apagar.", false}, 0}, {{"Deseja apagar?", true}, 0}},
       0,
       {"Apagar.", "Deseja apagar?"},
       0},
      {"a later screen goes after the question",
       {{{"Apagar.", false}, 0}, {{"Deseja apagar?", true}, 0}, {{"Selecione.", false}, 1}},
       1,
       {"Deseja apagar?", "Selecione."},
       1},
      {"a full queue loses its oldest",
       {{{"1?", true}, 0},
        {{"2?", true}, 0},
        {{"3?", true}, 0},
        {{"4?", true}, 0},
        {{"5?", true}, 0}},
       0,
       {"2?", "3?", "4?", "5?"},
       1},
      {"stale when its turn comes",
       {{{"Novo.", false}, 0}, {{"Deseja sair?", true}, 100}},
       UtteranceQueue::kStaleMs + 50,
       {"Deseja sair?"},
       1},
      {"just fresh", {{{"Novo.", false}, 0}}, UtteranceQueue::kStaleMs, {"Novo."}, 0},
  };
  for (const Case& c : cases) {
    UtteranceQueue q;
    for (const auto& [u, at] : c.pushed) q.push(u, at);
    // Drained before the count is read, because an entry's age is judged against the time given to
    // pop().
    EXPECT_EQ(drain(q, c.popped_at), c.said) << c.name;
    EXPECT_EQ(q.dropped(), c.dropped) << c.name;
  }
}

TEST(UtteranceQueue, an_utterance_put_back_keeps_its_first_time) {
  UtteranceQueue q;
  q.push({"Editar.", false}, 10);
  auto e = q.pop(20);
  // Ends the test here if nothing came out, since `e` is dereferenced below.
  ASSERT_TRUE(e);
  q.push({"Deseja sair?", true}, 30);
  // Goes back ahead of the question queued meanwhile, with its first time of 10 rather than the 20
  // at which it was popped.
  q.push_front(e->utterance, e->queued_ms);
  EXPECT_EQ(drain(q, 30), (std::vector<std::string>{"Editar.", "Deseja sair?"}));
  // One millisecond past the limit counted from 10, so putting an entry back does not extend its
  // life.
  q.push_front({"Editar.", false}, 10);
  EXPECT_EQ(drain(q, 10 + UtteranceQueue::kStaleMs + 1), std::vector<std::string>{});
}

TEST(Backoff, tries_at_once_then_waits_longer_after_each_failure_up_to_a_bound) {
  Backoff b;
  EXPECT_TRUE(b.may_try(0));
  // Doubles from 250 up to 4000; the repeated 4000 shows the bound holding.
  const int64_t waits[] = {250, 500, 1000, 2000, 4000, 4000};
  int64_t now = 1000;
  for (int64_t wait : waits) {
    b.failed(now);
    EXPECT_FALSE(b.may_try(now + wait - 1)) << wait;
    EXPECT_TRUE(b.may_try(now + wait)) << wait;
    // The next failure comes at the first moment a try is allowed: failing at 1000 opens 1250, and
    // failing there opens 1750.
    now += wait;
  }
  b.succeeded();
  EXPECT_TRUE(b.may_try(now));
  // After a success the wait starts from the first step again, not from the 4000 reached above.
  b.failed(now);
  EXPECT_EQ(b.next_ms(), now + Backoff::kFirstMs);
}

TEST(speech_language, keeps_a_portuguese_setting_and_asks_for_brazilian_otherwise) {
  struct Case {
    const char* current;
    // Empty means the current setting is left alone. Case and the separator don't matter, but "pt"
    // must be the whole language part, so "ptx" is not Portuguese.
    const char* asked;
  } cases[] = {
      {"pt", ""},    {"pt-BR", ""},   {"pt-br", ""},    {"pt-PT", ""},
      {"pt_PT", ""}, {"PT", ""},      {"en", "pt-BR"},  {"c", "pt-BR"},
      {"", "pt-BR"}, {"es", "pt-BR"}, {"ptx", "pt-BR"}, {"en-US", "pt-BR"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::speech_language(c.current), c.asked) << c.current;
}

TEST(user_speech_language, is_the_configured_default_else_the_locales_language) {
  struct Case {
    // The text of the configuration, not a path. A setting here wins over the system's, and a
    // commented-out line counts as none.
    const char* user_conf;
    const char* system_conf;
    // Null stands for an unset variable; an empty one is passed over in the same way.
    const char *lc_all, *lc_messages, *lang;
    // A locale loses its encoding and modifier but keeps its underscore.
    const char* language;
  } cases[] = {
      {"DefaultLanguage \"pt-PT\"\n", "DefaultLanguage \"en\"\n", nullptr, nullptr, "C", "pt-PT"},
      {"# DefaultLanguage \"pt-PT\"\n", "DefaultLanguage \"en-US\"\n", nullptr, nullptr, nullptr,
       "en-US"},
      {"", "  DefaultLanguage pt\n", nullptr, nullptr, nullptr, "pt"},  // unquoted, indented
      {"DefaultLanguage \"es\"\nDefaultLanguage \"pt-BR\"\r\n", "", nullptr, nullptr, nullptr,
       "pt-BR"},  // the last one counts
      {"", "# DefaultLanguage \"en-US\"\n", nullptr, nullptr, "pt_PT.UTF-8", "pt_PT"},
      {"", "", "pt_BR.UTF-8@latin", "en_US.UTF-8", "C", "pt_BR"},  // LC_ALL first
      {"", "", "", "en_GB.UTF-8", "pt_PT", "en_GB"},
      {"", "", nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    const std::string got =
        platform::user_speech_language(c.user_conf, c.system_conf, c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(got, c.language) << c.user_conf << " | " << c.system_conf;
  }
  // With the policy above it: a Portuguese locale keeps its voice, another asks for Brazilian.
  EXPECT_EQ(platform::speech_language(
                platform::user_speech_language("", "", nullptr, nullptr, "pt_PT.UTF-8")),
            "");
  EXPECT_EQ(platform::speech_language(
                platform::user_speech_language("", "", nullptr, nullptr, "C.UTF-8")),
            "pt-BR");
}

}  // namespace

// The options a job is sent with: each option through which a queue's
// default could scale, turn, mirror, frame, label, select or impose the
// page is named once, with the value that leaves the page as drawn, whatever
// the print dialog chose for it; the dialog's other choices are kept.

#include "output/printing/joboptions.h"

#include <QMap>
#include <gtest/gtest.h>

namespace tavolin::cups {
namespace {

QMap<QByteArray, QList<QByteArray>> ByName(const JobOptions &options) {
  QMap<QByteArray, QList<QByteArray>> values;
  for (const auto &[name, value] : options)
    values[name].append(value);
  return values;
}

struct Pinned {
  const char *name;
  const char *value;
};

// What a portrait page needs, and what a dialog could have chosen instead.
const Pinned kPinned[] = {
    {"landscape", "false"},       {"orientation-requested", "3"},
    {"print-scaling", "none"},    {"fit-to-page", "false"},
    {"fitplot", "false"},         {"fill", "false"},
    {"crop-to-fit", "false"},     {"natural-scaling", "100"},
    {"position", "center"},       {"number-up", "1"},
    {"number-up-layout", "lrtb"}, {"page-border", "none"},
    {"page-set", "all"},          {"page-ranges", "1"},
    {"booklet", "off"},           {"mirror", "false"},
    {"MirrorPrint", "False"},     {"page-label", ""},
    {"ipp-attribute-fidelity", "false"}, {"job-hold-until", "no-hold"},
    {"job-sheets", "none"},       {"copies", "1"},
    {"sides", "one-sided"},
};

TEST(JobOptionsTest, EveryLayoutOptionIsNamedOnceWithItsNeutralValue) {
  JobSettings settings;
  settings.media = "iso_a4_210x297mm";
  // A dialog that chose the opposite of every pinned value, and one more.
  for (const Pinned &p : kPinned)
    settings.chosen << QString::fromLatin1(p.name) << QStringLiteral("7");
  settings.chosen << QStringLiteral("job-priority") << QStringLiteral("60");
  const auto values = ByName(JobOptionsFor(settings));
  for (const Pinned &p : kPinned) {
    if (QByteArray(p.name) == "job-hold-until" || QByteArray(p.name) == "job-sheets")
      continue; // the dialog's own choice, below
    SCOPED_TRACE(p.name);
    EXPECT_EQ(values.value(p.name), QList<QByteArray>{p.value});
  }
  EXPECT_EQ(values.value("job-priority"), QList<QByteArray>{"60"});
  EXPECT_EQ(values.value("media"), QList<QByteArray>{"iso_a4_210x297mm"});
  // No margins known: the filters keep the printer description's.
  EXPECT_FALSE(values.contains("page-left"));

  // A job of several pages (a poster) prints them all, whatever range was
  // chosen, each on a sheet of its own: they are laid side by side.
  settings.pages = 12;
  settings.duplex = QPrinter::DuplexLongSide;
  const auto poster = ByName(JobOptionsFor(settings));
  EXPECT_EQ(poster.value("page-ranges"), QList<QByteArray>{"1-12"});
  EXPECT_EQ(poster.value("sides"), QList<QByteArray>{"one-sided"});
  settings.pages = 1;
  EXPECT_EQ(ByName(JobOptionsFor(settings)).value("sides"),
            QList<QByteArray>{"two-sided-long-edge"});
}

// A hold or banner sheets chosen in the dialog are the user's; left to the
// queue, neither is inherited.
TEST(JobOptionsTest, HoldAndBannersAreTheDialogsOrNone) {
  JobSettings none;
  const auto plain = ByName(JobOptionsFor(none));
  EXPECT_EQ(plain.value("job-hold-until"), QList<QByteArray>{"no-hold"});
  EXPECT_EQ(plain.value("job-sheets"), QList<QByteArray>{"none"});

  JobSettings chosen;
  chosen.chosen = QStringList{"job-hold-until", "night", "job-sheets", "standard,none"};
  const auto held = ByName(JobOptionsFor(chosen));
  EXPECT_EQ(held.value("job-hold-until"), QList<QByteArray>{"night"});
  EXPECT_EQ(held.value("job-sheets"), QList<QByteArray>{"standard,none"});
}

// The filters' page margins are the printable area the page was laid out
// on, in the whole points the service keeps (rounded, where it would cut the
// fraction off), as the page is turned: a landscape page's left edge is the
// sheet's bottom edge.
TEST(JobOptionsTest, PageMarginsFollowThePrintableAreaAndTheTurn) {
  JobSettings settings;
  settings.medium = Medium{595.28, 841.89, 9.99, 20.2, 30, 39.6};
  auto values = ByName(JobOptionsFor(settings));
  EXPECT_EQ(values.value("page-left"), QList<QByteArray>{"10"});
  EXPECT_EQ(values.value("page-right"), QList<QByteArray>{"20"});
  EXPECT_EQ(values.value("page-top"), QList<QByteArray>{"30"});
  EXPECT_EQ(values.value("page-bottom"), QList<QByteArray>{"40"});

  settings.landscape = true;
  values = ByName(JobOptionsFor(settings));
  EXPECT_EQ(values.value("orientation-requested"), QList<QByteArray>{"4"});
  EXPECT_EQ(values.value("landscape"), QList<QByteArray>{"false"});
  EXPECT_EQ(values.value("page-left"), QList<QByteArray>{"40"});
  EXPECT_EQ(values.value("page-top"), QList<QByteArray>{"10"});
  EXPECT_EQ(values.value("page-right"), QList<QByteArray>{"30"});
  EXPECT_EQ(values.value("page-bottom"), QList<QByteArray>{"20"});
}

} // namespace
} // namespace tavolin::cups

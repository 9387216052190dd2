/*
 * Builds the to-do widget's view tree from made-up tasks and checks its nodes, modifiers and
 * colours. The tests hand tasks to view(), which wraps them in an entry dated kNow and an
 * environment for one family, then read the returned tree with the tree_query helpers. The small
 * family shows the first task as a card, the medium one lists up to three.
 */
#include <gtest/gtest.h>

#include "timelines/todo_focus.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using records::ToDoItemMock;
using records::ToDoPriorityMock;
using records::ToDoStatusMock;

// The number n decides the task's UUID, so tasks that a test must tell apart by identity need
// different numbers.
ToDoItemMock task(uint8_t n, std::string title, ToDoPriorityMock priority,
                  ToDoStatusMock status = ToDoStatusMock::active) {
  return ToDoItemMock{uuidNumbered(n), std::move(title), priority, status};
}

class ToDoFocusView : public ::testing::Test {
 protected:
  Node view(std::vector<ToDoItemMock> tasks, WidgetFamily family) {
    return ToDoFocusWidgetView(timelines::ToDoFocusEntry{kNow, {}, std::move(tasks)},
                               fixture_.env(family));
  }
  ViewFixture fixture_;
};

struct PriorityCase {
  ToDoPriorityMock priority;
  const char* label;
  Color color;
};
// The order matters: MediumRowsMarkEachPriority checks its rows against the first three entries by
// index, so urgent, in fourth place, gets its row checked by UrgentIsRedInARow.
const PriorityCase kPriorities[] = {{ToDoPriorityMock::low, "LOW", kGray},
                                    {ToDoPriorityMock::medium, "MED", kYellow},
                                    {ToDoPriorityMock::high, "HIGH", kOrange},
                                    {ToDoPriorityMock::urgent, "URG", kRed}};

TEST_F(ToDoFocusView, SmallShowsTheFirstTaskAsACardWhateverItsPriority) {
  for (const PriorityCase& p : kPriorities) {
    const Node root =
        view({task(1, "First", p.priority), task(2, "Second", ToDoPriorityMock::urgent)},
             WidgetFamily::systemSmall);
    // The card is the root's third child, the place the list has in the medium family. at() throws
    // when there are fewer children, which fails the test instead of reading past the end.
    const Node& card = root.children.at(2);
    ASSERT_EQ(card.children.size(), 3u);
    EXPECT_TRUE(is<Spacer>(card.children[0]));
    EXPECT_TRUE(is<Spacer>(card.children[2]));
    const Node& row = card.children[1];
    EXPECT_EQ(as<HStack>(row).spacing, 6.0);
    const Node& bar = row.children.at(0);
    EXPECT_EQ(as<RoundedRectangle>(bar).cornerRadius, 2.0);
    // Names are compared as a full list in order, so an added or moved modifier fails as well.
    EXPECT_EQ(modifierNames(bar), (std::vector<std::string>{"fill", "frame"}));
    EXPECT_EQ(modifier<Fill>(bar)->color, p.color);
    EXPECT_EQ(modifier<Frame>(bar)->width, 4.0);
    EXPECT_EQ(modifier<Frame>(bar)->height, 32.0);

    const Node& column = row.children.at(1);
    EXPECT_EQ(as<VStack>(column).spacing, 4.0);
    const Node& label = column.children.at(0);
    EXPECT_EQ(as<Text>(label).text, p.label) << "the label stands above the title";
    EXPECT_EQ(modifierNames(label),
              (std::vector<std::string>{"font", "foregroundStyle", "textCase", "tracking"}));
    EXPECT_EQ(fontOf(label), Font::system(9, FontWeight::bold, FontDesign::rounded));
    EXPECT_EQ(foregroundColor(label), p.color);
    EXPECT_EQ(modifier<Tracking>(label)->value, 0.5);
    const Node& title = column.children.at(1);
    EXPECT_EQ(as<Text>(title).text, "First");
    EXPECT_EQ(modifier<LineLimit>(title)->lines, 2);
    // The second task is urgent in each round, so its absence shows that the card follows the
    // order of the list and does not look for the highest priority.
    EXPECT_EQ(textShowing(root, "Second"), nullptr);
  }
}

TEST_F(ToDoFocusView, MediumRowsMarkEachPriority) {
  // Titles that are neither the labels nor each other's, so a row that shows anything but its
  // own task's title is seen.
  const char* const kTitles[] = {"Water the plants", "Book flights", "File taxes", "Call mum"};
  std::vector<ToDoItemMock> tasks;
  for (uint8_t i = 0; i < 4; ++i) tasks.push_back(task(i, kTitles[i], kPriorities[i].priority));
  const Node root = view(tasks, WidgetFamily::systemMedium);
  const Node& list = root.children.at(2);
  EXPECT_EQ(as<VStack>(list).spacing, 4.0);
  const Node& rows = list.children.at(0);
  // Four tasks go in and the rows must match the first three in order, so the urgent one is cut
  // off rather than moved up.
  ASSERT_EQ(rows.children.size(), 3u) << "three rows at most";
  for (std::size_t i = 0; i < 3; ++i) {
    const PriorityCase& p = kPriorities[i];
    const Node& row = rows.children[i];
    // A row's identity is its task's UUID as text, not its position; task i was made with number
    // i.
    EXPECT_EQ(std::get<std::string>(*row.id), uuidNumbered(static_cast<uint8_t>(i)).text());
    EXPECT_EQ(modifierNames(row),
              (std::vector<std::string>{"padding", "padding", "background", "clipShape"}));
    // modifier() would return just the first padding, so both are collected to reach the second.
    EXPECT_EQ(modifiers<Padding>(row)[1].length, 5.0);
    EXPECT_EQ(modifier<Background>(row)->color, Color::srgbWhite(0.16));
    EXPECT_EQ(as<RoundedRectangle>(*modifier<ClipShape>(row)->shape).cornerRadius, 6.0);

    const Node& dot = row.children.at(0);
    EXPECT_EQ(modifierNames(dot), (std::vector<std::string>{"fill", "frame", "overlay"}));
    EXPECT_EQ(modifier<Fill>(dot)->color, p.color);
    // An overlay's content hangs on the modifier and is not a child, so textShowing and the other
    // searches never visit the ring; it has to be read through the dot.
    const Overlay& ring = *modifier<Overlay>(dot);
    EXPECT_EQ(ring.alignment, Alignment::center);
    ASSERT_TRUE(is<Circle>(*ring.content));
    const Stroke& stroke = *modifier<Stroke>(*ring.content);
    EXPECT_EQ(stroke.color, p.color.opacity(0.3));
    EXPECT_EQ(stroke.lineWidth, 2.0);
    EXPECT_EQ(stroke.lineCap, LineCap::butt);

    const Node& title = row.children.at(1);
    EXPECT_EQ(as<Text>(title).text, kTitles[i]);
    EXPECT_TRUE(as<Text>(title).verbatim) << "a task's title is not looked up";
    EXPECT_EQ(modifier<LineLimit>(title)->lines, 1);
    EXPECT_EQ(as<Spacer>(row.children.at(2)).minLength, 0.0);
    const Node& label = row.children.at(3);
    EXPECT_EQ(as<Text>(label).text, p.label);
    EXPECT_EQ(modifierNames(label),
              (std::vector<std::string>{"font", "foregroundStyle", "textCase"}));
    EXPECT_EQ(foregroundColor(label), p.color.opacity(0.8));
  }
}

TEST_F(ToDoFocusView, UrgentIsRedInARow) {
  const Node root = view({task(1, "Fire", ToDoPriorityMock::urgent)}, WidgetFamily::systemMedium);
  const Node* label = textShowing(root, "URG");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(foregroundColor(*label), kRed.opacity(0.8));
}

TEST_F(ToDoFocusView, StatusIsIgnored) {
  const Node root =
      view({task(1, "Done already", ToDoPriorityMock::high, ToDoStatusMock::completed)},
           WidgetFamily::systemMedium);
  // The completed task still gets its row: the view shows the tasks it is handed and does not
  // filter them by status.
  EXPECT_NE(textShowing(root, "Done already"), nullptr);
}

TEST_F(ToDoFocusView, EmptyStateInEveryFamily) {
  for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
    const Node root = view({}, family);
    // The icon and the message are looked up anywhere in the tree, so their places among these six
    // children are not fixed here.
    ASSERT_EQ(root.children.size(), 6u);
    const Node* icon = symbol(root, "checkmark.seal.fill");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(foregroundColor(*icon), kGreen.opacity(0.4));
    const Node* message = textShowing(root, "All caught up!");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(foregroundColor(*message), kWhite.opacity(0.5));
  }
}

}  // namespace
}  // namespace orvane::views

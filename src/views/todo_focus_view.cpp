// The to-do focus widget: the most urgent active tasks, each marked with its priority.
#include <algorithm>
#include <span>
#include <string_view>

#include "views/builder.hpp"
#include "views/deep_link.hpp"
#include "views/empty_state.hpp"
#include "views/shared_colors.hpp"
#include "views/widget_header.hpp"
#include "views/widget_root.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using catalogue::WidgetFamily;
using records::ToDoItemMock;
using records::ToDoPriorityMock;

constexpr std::string_view kToDoLink = "orvane://todo";
// Upper limit of the list layout; the single-card layout does not use it.
constexpr std::size_t kListedTasks = 3;

// The label and colour that stand for one priority. Card and row both take them from priorityMark,
// so a task looks alike in either layout.
struct PriorityMark {
  std::string_view label;
  Color color;
};

constexpr PriorityMark priorityMark(ToDoPriorityMock priority) {
  switch (priority) {
    case ToDoPriorityMock::low:
      return {"LOW", kGray};
    case ToDoPriorityMock::medium:
      return {"MED", kYellow};
    case ToDoPriorityMock::high:
      return {"HIGH", kOrange};
    case ToDoPriorityMock::urgent:
      return {"URG", kRed};
  }
  // Reached just for a value outside the enumerators, which is then drawn as low priority.
  return {"LOW", kGray};
}

// The first task as a card with a priority bar, centred vertically.
Node card(const ToDoItemMock& task) {
  const PriorityMark mark = priorityMark(task.priority);
  return vstack(
      HorizontalAlignment::leading, 0.0, spacer(),
      hstack(VerticalAlignment::center, 6.0,
             roundedRectangle(2, RoundedCornerStyle::continuous).fill(mark.color).frame(4, 32),
             vstack(HorizontalAlignment::leading, 4.0,
                    verbatim(std::string(mark.label))
                        .font(Font::system(9, FontWeight::bold, FontDesign::rounded))
                        .foregroundStyle(mark.color)
                        .textCase(TextCase::uppercase)
                        .tracking(0.5),
                    verbatim(task.title)
                        .font(Font::system(TextStyle::subheadline, FontDesign::rounded,
                                           FontWeight::semibold))
                        .foregroundStyle(kWhite)
                        .lineLimit(2)
                        .multilineTextAlignment(TextAlignment::leading))),
      spacer());
}

// One line of the list: a ringed dot, the title cut to a single line, and the priority label.
Node row(const ToDoItemMock& task) {
  const PriorityMark mark = priorityMark(task.priority);
  Stroke ring;
  ring.color = mark.color.opacity(0.3);
  ring.lineWidth = 2;
  // The zero-minimum spacer pushes the label to the trailing edge and can shrink to nothing beside
  // a long title. The modifier order matters: padding comes before the background so the surface
  // covers it, and the clip comes last so it rounds the surface too.
  return hstack(VerticalAlignment::center, 8.0,
                circle()
                    .fill(mark.color)
                    .frame(8, 8)
                    .overlay(circle().stroke(ring), Alignment::center),
                verbatim(task.title)
                    .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::medium))
                    .foregroundStyle(kWhite)
                    .lineLimit(1),
                spacer(0.0),
                verbatim(std::string(mark.label))
                    .font(Font::system(8, FontWeight::bold, FontDesign::rounded))
                    .foregroundStyle(mark.color.opacity(0.8))
                    .textCase(TextCase::uppercase))
      .padding(Edges::horizontal, 8)
      .padding(Edges::vertical, 5)
      .background(kRowSurface)
      .clipShape(roundedRectangle(6, RoundedCornerStyle::continuous));
}

// Takes the tasks in the order the entry gives them, without sorting.
Node list(const std::vector<ToDoItemMock>& tasks) {
  // The span borrows from `tasks` and copies nothing. Five tasks show the first three, two tasks
  // show both.
  const std::span<const ToDoItemMock> shown(tasks.data(), std::min(tasks.size(), kListedTasks));
  // A row is identified by its task's id and not by its position, so it keeps its identity when
  // the tasks above it change.
  return vstack(HorizontalAlignment::leading, 4.0,
                forEach(
                    shown, [](const ToDoItemMock& t, int64_t) -> Identity { return t.id.text(); },
                    [](const ToDoItemMock& t, int64_t) { return row(t); }));
}

// The empty case has to be tested first, because the small layout calls tasks.front(), which is
// undefined on an empty vector.
std::vector<Node> content(const std::vector<ToDoItemMock>& tasks, WidgetFamily family) {
  if (tasks.empty()) {
    return emptyState("checkmark.seal.fill", kGreen.opacity(0.4), "All caught up!",
                      kWhite.opacity(0.5));
  }
  // Small shows the first task alone; whatever other family comes in gets the list.
  if (family == WidgetFamily::systemSmall) return Children::of(card(tasks.front()));
  return Children::of(list(tasks));
}

}  // namespace

// The link sits on the root column and not on a row or card, so it is the same for the card, the
// list and the empty state.
Node ToDoFocusWidgetView(const timelines::ToDoFocusEntry& entry, const ViewEnvironment& env) {
  return widgetRoot(WidgetHeader("checkmark.circle.fill", kGreen, "Focus"), 6,
                    content(entry.tasks, env.family))
      .widgetURL(urlFromString(kToDoLink));
}

}  // namespace orvane::views

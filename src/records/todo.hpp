/*
 * Models a project as the owner of a vector of tasks, and sets a compile-time table beside each
 * type. The tables of the enumerations pair enumerators with texts; those of the structs pair
 * names with member pointers.
 */
#pragma once
// To-do projects (one per file), their tasks, and the two enumerations the tasks use.
#include <string>
#include <utility>
#include <vector>

#include "records/fields.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

// Declared lowest first: priorities compare by this order, not by their texts.
enum class ToDoPriorityMock { low, medium, high, urgent };
enum class ToDoStatusMock { active, completed, cancelled };

template <>
struct EnumTexts<ToDoPriorityMock> {
  // The texts are capitalised, unlike the enumerators. A new enumerator needs its own row, since
  // the compiler does not ask for one.
  static constexpr std::pair<ToDoPriorityMock, std::string_view> cases[] = {
      {ToDoPriorityMock::low, "Low"},
      {ToDoPriorityMock::medium, "Medium"},
      {ToDoPriorityMock::high, "High"},
      {ToDoPriorityMock::urgent, "Urgent"}};
};

template <>
struct EnumTexts<ToDoStatusMock> {
  static constexpr std::pair<ToDoStatusMock, std::string_view> cases[] = {
      {ToDoStatusMock::active, "Active"},
      {ToDoStatusMock::completed, "Completed"},
      {ToDoStatusMock::cancelled, "Cancelled"}};
};

struct ToDoItemMock {
  Uuid id;
  std::string title;
  // A task built without further values is low and active.
  ToDoPriorityMock priority = ToDoPriorityMock::low;
  ToDoStatusMock status = ToDoStatusMock::active;
};

struct ToDoProjectMock {
  std::vector<ToDoItemMock> items;
};

template <>
struct RecordFields<ToDoItemMock> {
  using R = ToDoItemMock;
  static constexpr auto fields =
      std::make_tuple(field("id", &R::id), field("title", &R::title),
                      field("priority", &R::priority), field("status", &R::status));
};

template <>
struct RecordFields<ToDoProjectMock> {
  using R = ToDoProjectMock;
  // One entry still makes a tuple, so this table has the same shape as the longer ones.
  static constexpr auto fields = std::make_tuple(field("items", &R::items));
};

}  // namespace orvane::records

#pragma once
// Which plural form of a message a count takes: the rule a message catalogue states in its
// header, "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);", read and
// evaluated the way gettext reads and evaluates it.
//
// The expression is C's, over the count `n` and decimal numbers: ?:, ||, &&, == !=, < > <= >=,
// + -, * / %, unary !, and parentheses, with C's precedence, in unsigned 64-bit arithmetic.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::views {

class PluralForms {
 public:
  // English's rule (and the rule of every catalogue that states none): "nplurals=2; plural=n != 1".
  PluralForms();

  // The rule of a catalogue's header (its "Name: value" lines): the first "nplurals=" and the
  // first "plural=" in it. English's when either is missing or cannot be read.
  static PluralForms fromHeader(std::string_view header);

  // A rule from its expression (read up to the end, a ';' or a line break) and its number of
  // forms; none when the expression is not one.
  static std::optional<PluralForms> parse(std::string_view expression, uint64_t forms);

  // The form a count takes: what the expression gives, or 0 when that is not below the number
  // of forms (or the expression divides by zero).
  std::size_t formFor(uint64_t n) const;

  uint64_t forms() const { return forms_; }

 private:
  enum class Op : uint8_t {
    number,
    n,
    negate,
    orElse,
    andAlso,
    equal,
    notEqual,
    less,
    lessEqual,
    greater,
    greaterEqual,
    plus,
    minus,
    times,
    divide,
    remainder,
    choose
  };
  // The expression as a tree in one array: a node's operands are earlier nodes.
  struct Term {
    Op op = Op::number;
    uint64_t value = 0;
    uint32_t a = 0, b = 0, c = 0;
  };
  class Parser;

  std::optional<uint64_t> evaluate(uint32_t term, uint64_t n) const;

  std::vector<Term> terms_;  // the root is the last
  uint64_t forms_ = 2;
};

}  // namespace orvane::views

#include "views/plural_forms.hpp"

#include <algorithm>
#include <cctype>

namespace orvane::views {

// Reads an expression by precedence climbing over gettext's tokens. Spaces and tabs separate
// tokens; the end of the text, a ';' or a line break ends the expression.
class PluralForms::Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The terms, the root last; none when the text is not one expression.
  std::optional<std::vector<Term>> read() {
    auto root = conditional();
    if (!root || peek() != kEnd) return std::nullopt;
    return std::move(terms_);
  }

 private:
  static constexpr char kEnd = '\0';
  // Real rules nest a handful of levels; this only keeps a malformed file from exhausting the
  // stack, in reading and in evaluating.
  static constexpr int kDeepest = 200;

  char peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ == text_.size() || text_[pos_] == ';' || text_[pos_] == '\n') return kEnd;
    return text_[pos_];
  }
  bool accept(std::string_view token) {
    peek();
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  // A new term over earlier ones; none when the tree would grow too deep.
  std::optional<uint32_t> add(Op op, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                              uint64_t value = 0) {
    int depth = 1;
    const int operands = op == Op::number || op == Op::n ? 0
                         : op == Op::negate              ? 1
                         : op == Op::choose              ? 3
                                                         : 2;
    const uint32_t of[] = {a, b, c};
    for (int i = 0; i < operands; ++i) depth = std::max(depth, depths_[of[i]] + 1);
    if (depth > kDeepest) return std::nullopt;
    terms_.push_back(Term{op, value, a, b, c});
    depths_.push_back(depth);
    return static_cast<uint32_t>(terms_.size() - 1);
  }

  // condition ? a : b, right to left, below every binary operator.
  std::optional<uint32_t> conditional() {
    if (++depth_ > kDeepest) return std::nullopt;
    auto condition = binary(1);
    if (condition && accept("?")) {
      auto a = conditional();
      if (!a || !accept(":")) return std::nullopt;
      auto b = conditional();
      if (!b) return std::nullopt;
      condition = add(Op::choose, *condition, *a, *b);
    }
    --depth_;
    return condition;
  }

  // The binary operator at the reading position, with its precedence (higher binds tighter),
  // taken when it binds at least as tightly as `lowest`.
  std::optional<Op> binaryOperator(int lowest) {
    struct Entry {
      std::string_view token;
      Op op;
      int precedence;
    };
    // Two-character tokens before their one-character prefixes.
    static constexpr Entry kOperators[] = {
        {"||", Op::orElse, 1},   {"&&", Op::andAlso, 2},   {"==", Op::equal, 3},
        {"!=", Op::notEqual, 3}, {"<=", Op::lessEqual, 4}, {">=", Op::greaterEqual, 4},
        {"<", Op::less, 4},      {">", Op::greater, 4},    {"+", Op::plus, 5},
        {"-", Op::minus, 5},     {"*", Op::times, 6},      {"/", Op::divide, 6},
        {"%", Op::remainder, 6},
    };
    peek();
    for (const Entry& e : kOperators) {
      if (text_.substr(pos_, e.token.size()) != e.token) continue;
      if (e.precedence < lowest) return std::nullopt;
      pos_ += e.token.size();
      precedence_ = e.precedence;
      return e.op;
    }
    return std::nullopt;
  }

  // Operators of one precedence group left to right.
  std::optional<uint32_t> binary(int lowest) {
    auto left = unary();
    while (left) {
      const auto op = binaryOperator(lowest);
      if (!op) break;
      auto right = binary(precedence_ + 1);
      if (!right) return std::nullopt;
      left = add(*op, *left, *right);
    }
    return left;
  }

  std::optional<uint32_t> unary() {
    if (++depth_ > kDeepest) return std::nullopt;
    std::optional<uint32_t> out;
    const char c = peek();
    if (c == '!' && text_.substr(pos_, 2) != "!=") {
      ++pos_;
      if (auto operand = unary()) out = add(Op::negate, *operand);
    } else if (c == 'n') {
      ++pos_;
      out = add(Op::n);
    } else if (c >= '0' && c <= '9') {
      uint64_t value = 0;  // wraps as gettext's unsigned long does
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        value = value * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
      }
      out = add(Op::number, 0, 0, 0, value);
    } else if (c == '(') {
      ++pos_;
      out = conditional();
      if (out && !accept(")")) out.reset();
    }
    --depth_;
    return out;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int precedence_ = 0;
  std::vector<Term> terms_;
  std::vector<int> depths_;  // of each term's tree
};

PluralForms::PluralForms() : terms_(*Parser("n != 1").read()) {}

std::optional<PluralForms> PluralForms::parse(std::string_view expression, uint64_t forms) {
  auto terms = Parser(expression).read();
  if (!terms) return std::nullopt;
  PluralForms out;
  out.terms_ = std::move(*terms);
  out.forms_ = forms;
  return out;
}

PluralForms PluralForms::fromHeader(std::string_view header) {
  const auto nplurals = header.find("nplurals=");
  const auto plural = header.find("plural=");
  if (nplurals == std::string_view::npos || plural == std::string_view::npos) return {};
  std::size_t i = nplurals + 9;
  while (i < header.size() && std::isspace(static_cast<unsigned char>(header[i]))) ++i;
  if (i == header.size() || header[i] < '0' || header[i] > '9') return {};
  uint64_t forms = 0;
  for (; i < header.size() && header[i] >= '0' && header[i] <= '9'; ++i) {
    const uint64_t digit = static_cast<uint64_t>(header[i] - '0');
    // Saturates, as strtoul does.
    forms = forms > (UINT64_MAX - digit) / 10 ? UINT64_MAX : forms * 10 + digit;
  }
  return parse(header.substr(plural + 7), forms).value_or(PluralForms{});
}

std::optional<uint64_t> PluralForms::evaluate(uint32_t index, uint64_t n) const {
  const Term& t = terms_[index];
  const auto operand = [&](uint32_t i) { return evaluate(i, n); };
  switch (t.op) {
    case Op::number:
      return t.value;
    case Op::n:
      return n;
    case Op::negate: {
      auto a = operand(t.a);
      if (!a) return std::nullopt;
      return *a == 0 ? 1 : 0;
    }
    case Op::orElse:
    case Op::andAlso: {
      auto a = operand(t.a);
      if (!a) return std::nullopt;
      if ((*a != 0) == (t.op == Op::orElse)) return t.op == Op::orElse ? 1 : 0;
      auto b = operand(t.b);
      if (!b) return std::nullopt;
      return *b != 0 ? 1 : 0;
    }
    case Op::choose: {
      auto condition = operand(t.a);
      if (!condition) return std::nullopt;
      return operand(*condition != 0 ? t.b : t.c);
    }
    default:
      break;
  }
  const auto a = operand(t.a), b = operand(t.b);
  if (!a || !b) return std::nullopt;
  switch (t.op) {
    case Op::equal:
      return *a == *b;
    case Op::notEqual:
      return *a != *b;
    case Op::less:
      return *a < *b;
    case Op::lessEqual:
      return *a <= *b;
    case Op::greater:
      return *a > *b;
    case Op::greaterEqual:
      return *a >= *b;
    case Op::plus:
      return *a + *b;
    case Op::minus:
      return *a - *b;
    case Op::times:
      return *a * *b;
    case Op::divide:
      if (*b == 0) return std::nullopt;
      return *a / *b;
    case Op::remainder:
      if (*b == 0) return std::nullopt;
      return *a % *b;
    default:
      return std::nullopt;
  }
}

std::size_t PluralForms::formFor(uint64_t n) const {
  const auto form = evaluate(static_cast<uint32_t>(terms_.size() - 1), n);
  return form && *form < forms_ ? static_cast<std::size_t>(*form) : 0;
}

}  // namespace orvane::views

/*
 * Folds one view modifier into the values that the content inside it inherits. The layout calls
 * this from the outermost modifier inwards, feeding each result into the next call, so a later
 * modifier overwrites what an earlier one set.
 */
#include "render/environment.hpp"

namespace orvane::render {

Environment applyModifier(Environment env, const views::Modifier& modifier) {
  std::visit(
      [&env](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        // There is no final else: a type not named here, such as Overlay, changes nothing.
        if constexpr (std::is_same_v<M, views::FontModifier>) {
          env.font = m.font;
        } else if constexpr (std::is_same_v<M, views::ForegroundStyle>) {
          env.foreground = m.style;
        } else if constexpr (std::is_same_v<M, views::LineLimit>) {
          env.lineLimit = m.lines;
        } else if constexpr (std::is_same_v<M, views::MultilineTextAlignment>) {
          env.multilineTextAlignment = m.alignment;
        } else if constexpr (std::is_same_v<M, views::TextCaseModifier>) {
          env.textCase = m.textCase;
        } else if constexpr (std::is_same_v<M, views::Tracking>) {
          env.tracking = m.value;
        }
      },
      modifier);
  return env;
}

}  // namespace orvane::render

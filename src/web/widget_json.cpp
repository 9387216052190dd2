/*
 * Writes widgets as JSON in parts, pulled by the sender. Small members are built whole for each
 * widget, while its entry is copied through a reader that remembers its place between calls. Both
 * public sources share one class and differ only in the text around the widgets.
 */
#include "web/widget_json.hpp"

#include <optional>
#include <utility>

#include "records/json_writer.hpp"

namespace orvane::web {
namespace {

// A widget's members before its entry, ending with the entry's key.
std::string head(const live::WidgetState& widget) {
  records::JsonWriter w;
  w.beginObject();
  w.key("id").string(widget.id);
  w.key("kind").string(widget.placement.kind);
  w.key("family").string(catalogue::familyName(widget.placement.family));
  w.key("version").integer(static_cast<int64_t>(widget.version));
  w.key("refreshedAt").string(records::formatRFC3339(widget.refreshedAt));
  w.key("reloadAt").string(records::formatRFC3339(widget.reloadAt));
  w.key("entry");
  // The entry is already JSON text: it follows as it is, after the writer has placed the key.
  return w.take();
}

// W for each widget, between `open` and `close`, with commas between them.
class Parts : public PulledBody::Source {
 public:
  Parts(WidgetStates widgets, std::string open, std::string close)
      : widgets_(std::move(widgets)), open_(std::move(open)), close_(std::move(close)) {}

  // Appends about 64 KiB to `out` and returns whether more follows. Only the entry text is cut to
  // the limit; heads and brackets are added whole, so a part can run slightly over.
  bool next(std::string& out) override {
    constexpr std::size_t kPart = std::size_t{64} << 10;
    const std::size_t start = out.size();
    if (!opened_) {
      out += open_;
      opened_ = true;
    }
    while (out.size() - start < kPart) {
      if (entry_) {
        // The reader gets only the room left: with 60 KiB of the part filled, at most 4 KiB. Once
        // it reports its end, the widget's object is closed.
        if (entry_->next(out, kPart - (out.size() - start))) continue;
        entry_.reset();
        out += '}';
      }
      while (at_ < widgets_.size() && !widgets_[at_]) ++at_;
      if (at_ == widgets_.size()) {
        out += close_;
        return false;
      }
      // Counts widgets written, not positions, so a null first element leaves no leading comma.
      if (written_++ > 0) out += ',';
      out += head(*widgets_[at_]);
      entry_.emplace(widgets_[at_]->entryJson);
      ++at_;
    }
    return true;
  }

 private:
  // Shared ownership keeps each state alive until the source is gone.
  WidgetStates widgets_;
  std::string open_, close_;
  bool opened_ = false;
  std::size_t at_ = 0, written_ = 0;
  std::optional<live::EntryText::Reader> entry_;
};

}  // namespace

std::shared_ptr<PulledBody::Source> widgetParts(std::shared_ptr<const live::WidgetState> widget) {
  // A null widget gives an empty document.
  return std::make_shared<Parts>(WidgetStates{std::move(widget)}, "", "");
}

std::shared_ptr<PulledBody::Source> widgetsParts(WidgetStates widgets) {
  return std::make_shared<Parts>(std::move(widgets), "{\"widgets\":[", "]}");
}

std::size_t entriesSize(const WidgetStates& widgets) {
  std::size_t size = 0;
  for (const auto& widget : widgets) {
    if (widget) size += widget->entryJson.size();
  }
  return size;
}

}  // namespace orvane::web

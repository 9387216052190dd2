#pragma once
// The handlers of the route table. Each reads the live host's state or hands it a change, and
// answers; none keeps anything of its own.
#include "web/exchange.hpp"

namespace orvane::web {

// The page and what it loads (page_handlers.cpp).
void servePage(const Exchange& exchange);
void serveStyle(const Exchange& exchange);
void serveScript(const Exchange& exchange);

// JSON (api_handlers.cpp).
void serveBundle(const Exchange& exchange);
void serveWidgets(const Exchange& exchange);
void serveWidget(const Exchange& exchange);
void serveView(const Exchange& exchange);
void serveTaps(const Exchange& exchange);
void serveLayout(const Exchange& exchange);
void changeLayout(const Exchange& exchange);
void tap(const Exchange& exchange);
void serveNotices(const Exchange& exchange);
void serveStore(const Exchange& exchange);

// Pictures (picture_handlers.cpp).
void servePng(const Exchange& exchange);
void serveSvg(const Exchange& exchange);
void servePreview(const Exchange& exchange);

// The event stream.
void serveEvents(const Exchange& exchange);

}  // namespace orvane::web

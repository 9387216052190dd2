#pragma once
// The public face of timelines/: the five intent-configured providers and their entries.
#include "timelines/agent_status.hpp"
#include "timelines/feed_highlights.hpp"
#include "timelines/news_digest.hpp"
#include "timelines/pipeline_trigger.hpp"
#include "timelines/todo_focus.hpp"

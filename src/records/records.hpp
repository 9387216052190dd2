#pragma once
// The public face of records/: the shared record formats and their JSON reading and writing.
#include "records/agent_session.hpp"
#include "records/case_mapping.hpp"
#include "records/codec.hpp"
#include "records/date.hpp"
#include "records/feed_item.hpp"
#include "records/json_writer.hpp"
#include "records/news_digest_item.hpp"
#include "records/parse.hpp"
#include "records/pipeline.hpp"
#include "records/todo.hpp"
#include "records/uuid.hpp"

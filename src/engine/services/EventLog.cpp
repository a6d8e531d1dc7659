#include "engine/services/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "core/Numbers.h"
#include "core/Printable.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PlainFile.h"

namespace Engine {

std::string JsonLine::Quote(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void JsonLine::Key(std::string_view key) {
  if (body_.size() > 1) body_ += ',';
  body_ += Quote(key);
  body_ += ':';
}
JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
  Key(key);
  body_ += Quote(value);
  return *this;
}
JsonLine& JsonLine::Add(std::string_view key, int64_t value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}
JsonLine& JsonLine::Add(std::string_view key, double value) {
  Key(key);
  body_ += std::isfinite(value) ? Numbers::FormatFloat(static_cast<float>(value)) : "null";
  return *this;
}
JsonLine& JsonLine::Add(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}
JsonLine& JsonLine::AddRaw(std::string_view key, std::string_view json) {
  Key(key);
  body_ += json;
  return *this;
}

std::shared_ptr<EventLog> EventLog::InMemory() { return std::shared_ptr<EventLog>(new EventLog(Target::Memory)); }
std::shared_ptr<EventLog> EventLog::ToConsole() { return std::shared_ptr<EventLog>(new EventLog(Target::Console)); }
std::shared_ptr<EventLog> EventLog::ToFile(std::string path) {
  auto log = std::shared_ptr<EventLog>(new EventLog(Target::File));
  log->path_ = std::move(path);
  log->Open();
  return log;
}

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

void EventLog::Open() {
  // A symbolic link put in the log's place must not send the lines into some other file, and a
  // FIFO there must not stop the game: only a plain file is written, opened without blocking.
  std::string why;
  const int fd = OpenPlainFile(path_, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, why);
  if (fd >= 0) {
    file_ = ::fdopen(fd, "a");
    if (!file_) {
      why = std::strerror(errno);
      ::close(fd);
    }
  }
  if (file_) std::fseek(file_, 0, SEEK_END);  // so that ftell sees the size for the rotation
  if (!file_ && !warned_) {
    warned_ = true;
    Debug::Warning("cannot write the event log " + Printable(path_) + " (" + why + "); events are kept in memory only");
  }
}

void EventLog::Write(const JsonLine& fields) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  JsonLine head;
  head.Add("time", static_cast<int64_t>(ms.count())).Add("seq", ++seq_);
  // Splice: the head's fields, then the caller's.
  std::string line = head.str();
  std::string body = fields.str();
  line.pop_back();
  if (body.size() > 2)
    line += "," + body.substr(1);
  else
    line += "}";

  recent_.push_back(line);
  if (recent_.size() > kKeptLines) recent_.pop_front();
  if (target_ == Target::Console) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  } else if (target_ == Target::File && file_) {
    if (std::ftell(file_) > kRotateBytes) {
      std::fclose(file_);
      std::rename(path_.c_str(), (path_ + ".1").c_str());
      Open();
      if (!file_) return;
    }
    if (std::fputs((line + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) {
      if (!warned_) {
        warned_ = true;
        Debug::Warning("cannot write the event log " + path_ + "; events are kept in memory only");
      }
    }
  }
}

}  // namespace Engine

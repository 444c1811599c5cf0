#include "formula/bridges/ScriptEngineHost.h"

#include <QtQml/QJSEngine>
#include <QtQml/QJSValue>
#include <QtQml/QJSValueIterator>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/AsciiText.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace formula {
namespace {

constexpr std::size_t kMaxErrorTextBytes = 256;
// Global name of the value thrown ahead of a checked script; no script can know it in advance.
constexpr const char* kCheckStopName = "__formula_check_stop_7f3a91c2__";

std::atomic<std::int64_t> g_timeLimitMs{3000};

// Interrupts the engine's script when it runs longer than the limit.
class Watchdog {
 public:
  Watchdog(QJSEngine* engine, std::chrono::milliseconds limit)
      : m_thread([this, engine, limit] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
            m_fired = true;
            engine->setInterrupted(true);
          }
        }) {}
  ~Watchdog() { Finish(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Stops watching; whether the script was interrupted.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_all();
    if (m_thread.joinable()) m_thread.join();
    return m_fired;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  bool m_fired = false;
  std::thread m_thread;
};

// Line `line` (from 1) of the text, without its line break; "" outside the text.
std::string LineOf(const std::string& text, std::int32_t line) {
  if (line < 1) return {};
  std::size_t start = 0;
  for (std::int32_t i = 1; i < line; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  std::size_t end = text.find('\n', start);
  std::string found = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!found.empty() && (found.back() == '\r' || found.back() == ' ' || found.back() == '\t')) found.pop_back();
  const std::size_t first = found.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : found.substr(first);
}

std::optional<double> NumberOf(const QJSValue& value) {
  if (value.isArray()) return std::nullopt;
  if (value.isNumber()) return value.toNumber();
  if (value.isBool()) return value.toBool() ? -1.0 : 0.0;
  return 0.0;
}

}  // namespace

ScriptEngineHost::ScriptEngineHost(Mode mode) : m_mode(mode) { m_language = "JavaScript"; }

ScriptEngineHost::~ScriptEngineHost() = default;

void ScriptEngineHost::SetLanguage(const std::string& language) {
  m_language = language.empty() ? "JavaScript" : language;
  Reset();
}

bool ScriptEngineHost::EnsureEngine() {
  if (m_engine) return true;
  m_engine = std::make_unique<QJSEngine>();
  m_builtinNames.clear();
  QJSValueIterator it(m_engine->globalObject());
  while (it.hasNext()) {
    it.next();
    m_builtinNames.push_back(it.name().toStdString());
  }
  // Made before any script runs, and held only here, so no script can replace it.
  m_invoker = std::make_unique<QJSValue>(m_engine->evaluate(
      "(function (isView) { return function (f, a) {"
      "  try { var v = f(a); return { ok: true, value: v, view: typeof v === 'object' && v !== null && isView(v) }; }"
      "  catch (x) { return { ok: false, error: x }; } }; })(ArrayBuffer.isView)"));
  return true;
}

bool ScriptEngineHost::AddCode(const std::string& code) {
  m_error.clear();
  const std::string language = foundation::AsciiLower(m_language);
  if (language != "javascript" && language != "jscript" && language != "ecmascript") {
    SetFailureText(kOldScriptLanguageText, m_language, 0);
    return false;
  }
  if (code.size() > kMaxScriptBytes) {
    SetFailureText("脚本过长", "", 0);
    return false;
  }
  return m_mode == Mode::kCheck ? CheckCode(code) : RunCode(code);
}

bool ScriptEngineHost::CheckCode(const std::string& code) {
  EnsureEngine();
  QJSValue stop = m_engine->newObject();
  m_engine->globalObject().setProperty(kCheckStopName, stop);
  // The statement ahead of the code throws before any of it can run: the engine parses the whole
  // text first, so a syntax error is found, and nothing else happens.
  const QJSValue outcome = m_engine->evaluate(QStringLiteral("throw ") + QString::fromUtf8(kCheckStopName) +
                                                  QStringLiteral(";") + QString::fromStdString(code),
                                              QStringLiteral("script"), 1);
  m_engine->globalObject().deleteProperty(kCheckStopName);
  if (outcome.strictlyEquals(stop)) return true;
  if (LooksLikeOldScriptLanguage(code)) {
    SetFailureText(kOldScriptLanguageText, "", outcome.property("lineNumber").toInt());
    return false;
  }
  SetFailure(outcome, code, false);
  return false;
}

bool ScriptEngineHost::RunCode(const std::string& code) {
  EnsureEngine();
  QStringList trace;
  QJSValue outcome;
  bool timedOut = false;
  {
    Watchdog watchdog(m_engine.get(), GetTimeLimit());
    outcome = m_engine->evaluate(QString::fromStdString(code), QStringLiteral("script"), 1, &trace);
    timedOut = watchdog.Finish();
  }
  m_engine->setInterrupted(false);
  if (timedOut || outcome.isError() || !trace.isEmpty()) {
    if (LooksLikeOldScriptLanguage(code) && outcome.errorType() == QJSValue::SyntaxError) {
      SetFailureText(kOldScriptLanguageText, "", outcome.property("lineNumber").toInt());
    } else {
      SetFailure(outcome, code, timedOut);
    }
    return false;
  }
  m_code += code;
  if (!m_code.empty() && m_code.back() != '\n') m_code += '\n';
  ReloadProcedures();
  return true;
}

bool ScriptEngineHost::AddCodeFromFile(const std::string& path) {
  std::string text;
  if (platform::ReadWholeFile(path, text, kMaxScriptBytes) != platform::FileReadResult::kOk) {
    SetFailureText("脚本文件不能读取", path, 0);
    return false;
  }
  return AddCode(text);
}

bool ScriptEngineHost::ExecuteStatement(const std::string& statement) {
  m_error.clear();
  if (m_mode != Mode::kRun || statement.size() > kMaxScriptBytes) return false;
  EnsureEngine();
  QStringList trace;
  QJSValue outcome;
  bool timedOut = false;
  {
    Watchdog watchdog(m_engine.get(), GetTimeLimit());
    outcome = m_engine->evaluate(QString::fromStdString(statement), QStringLiteral("statement"), 1, &trace);
    timedOut = watchdog.Finish();
  }
  m_engine->setInterrupted(false);
  if (timedOut || outcome.isError() || !trace.isEmpty()) {
    SetFailure(outcome, statement, timedOut);
    return false;
  }
  ReloadProcedures();
  return true;
}

bool ScriptEngineHost::Run(const std::string& procedure, const std::vector<std::vector<double>>& series,
                           double lastBar, ScriptResult* result) {
  m_error.clear();
  const std::string name = FindProcedure(procedure);
  if (m_mode != Mode::kRun || name.empty() || !m_engine) {
    SetFailureText("没有这个脚本函数", procedure, 0);
    return false;
  }
  QJSValue argument = m_engine->newArray(static_cast<quint32>(series.size() + 1));
  for (std::size_t k = 0; k < series.size(); ++k) {
    QJSValue values = m_engine->newArray(static_cast<quint32>(series[k].size()));
    for (std::size_t j = 0; j < series[k].size(); ++j) values.setProperty(static_cast<quint32>(j), series[k][j]);
    argument.setProperty(static_cast<quint32>(k), values);
  }
  argument.setProperty(static_cast<quint32>(series.size()), lastBar);
  const QJSValue function = m_engine->globalObject().property(QString::fromStdString(name));
  QJSValue outcome;
  bool timedOut = false;
  {
    Watchdog watchdog(m_engine.get(), GetTimeLimit());
    outcome = m_invoker->call({function, argument});
    timedOut = watchdog.Finish();
  }
  m_engine->setInterrupted(false);
  if (timedOut || outcome.isError() || !outcome.property("ok").toBool()) {
    SetFailure(timedOut || outcome.isError() ? outcome : outcome.property("error"), m_code, timedOut);
    return false;
  }
  if (result == nullptr) return true;
  *result = ScriptResult{};
  const QJSValue value = outcome.property("value");
  if (value.isArray() || outcome.property("view").toBool()) {
    result->kind = ScriptResult::Kind::kArray;
    const quint32 length = value.property("length").toUInt();
    // Elements beyond the last bar are never used.
    const quint32 used = lastBar + 1.0 < static_cast<double>(length) ? static_cast<quint32>(lastBar + 1.0) : length;
    result->elements.reserve(used);
    for (quint32 m = 0; m < used; ++m) result->elements.push_back(NumberOf(value.property(m)));
  } else if (!value.isUndefined()) {
    result->kind = ScriptResult::Kind::kNumber;
    result->number = NumberOf(value).value_or(0.0);
  }
  return true;
}

void ScriptEngineHost::Reset() {
  m_invoker.reset();
  m_engine.reset();
  m_procedures.clear();
  m_builtinNames.clear();
  m_code.clear();
}

void ScriptEngineHost::ReloadProcedures() {
  m_procedures.clear();
  if (!m_engine) return;
  QJSValueIterator it(m_engine->globalObject());
  while (it.hasNext()) {
    it.next();
    const std::string name = it.name().toStdString();
    if (!it.value().isCallable()) continue;
    if (std::find(m_builtinNames.begin(), m_builtinNames.end(), name) != m_builtinNames.end()) continue;
    m_procedures.push_back(name);
  }
}

void ScriptEngineHost::SetFailure(const QJSValue& error, const std::string& code, bool timedOut) {
  if (timedOut) {
    SetFailureText("脚本运行超过 " + std::to_string(GetTimeLimit().count()) + " 毫秒, 已中止", "", 0);
    return;
  }
  const std::int32_t line = error.isError() ? error.property("lineNumber").toInt() : 0;
  SetFailureText(error.toString().toStdString(), LineOf(code, line), line);
}

void ScriptEngineHost::SetFailureText(const std::string& description, const std::string& source, std::int32_t line) {
  const std::string text = "Error: " + description + ", " + source + "; in line " + std::to_string(line);
  m_error = std::string(platform::Utf8Prefix(text, kMaxErrorTextBytes));
}

std::string ScriptEngineHost::GetErrorText() {
  std::string text = m_error;
  m_error.clear();
  return text;
}

std::string ScriptEngineHost::GetProcedureName(std::int32_t index) const {
  if (index < 0 || index >= GetProcedureCount()) return {};
  return m_procedures[static_cast<std::size_t>(index)];
}

void ScriptEngineHost::GetProcedureNames(std::vector<std::string>* names) const {
  if (names == nullptr) return;
  for (std::int32_t i = 0; i < GetProcedureCount(); ++i) names->push_back(GetProcedureName(i));
}

std::string ScriptEngineHost::FindProcedure(const std::string& name) const {
  for (const std::string& procedure : m_procedures) {
    if (procedure == name) return procedure;
  }
  const std::string lower = foundation::AsciiLower(name);
  for (const std::string& procedure : m_procedures) {
    if (foundation::AsciiLower(procedure) == lower) return procedure;
  }
  return {};
}

void ScriptEngineHost::SetTimeLimit(std::chrono::milliseconds limit) { g_timeLimitMs.store(limit.count()); }

std::chrono::milliseconds ScriptEngineHost::GetTimeLimit() { return std::chrono::milliseconds(g_timeLimitMs.load()); }

bool LooksLikeOldScriptLanguage(const std::string& code) {
  std::size_t start = 0;
  while (start < code.size()) {
    std::size_t end = code.find('\n', start);
    if (end == std::string::npos) end = code.size();
    std::string line = foundation::AsciiLower(code.substr(start, end - start));
    const std::size_t first = line.find_first_not_of(" \t\r");
    line = first == std::string::npos ? std::string() : line.substr(first);
    for (const char* word : {"end function", "end sub", "end if", "dim ", "redim ", "on error resume next", "sub "}) {
      if (line.starts_with(word)) return true;
    }
    start = end + 1;
  }
  return false;
}

void InstallScriptCheckHost() {
  InstallScriptHostFactory([]() -> std::unique_ptr<FormulaScriptHost> {
    return std::make_unique<ScriptEngineHost>(ScriptEngineHost::Mode::kCheck);
  });
}

}  // namespace formula

#include "core/archive/ArchiveSpool.h"
#include "core/archive/ArchiveFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace saroko::archive {
namespace {

// libpq's keywords that a key=value connection string begins with in practice.
constexpr std::string_view kConnKeywords[] = {"host",
                                              "hostaddr",
                                              "port",
                                              "dbname",
                                              "user",
                                              "password",
                                              "passfile",
                                              "service",
                                              "sslmode",
                                              "sslrootcert",
                                              "sslcert",
                                              "sslkey",
                                              "connect_timeout",
                                              "application_name",
                                              "options",
                                              "target_session_attrs",
                                              "gssencmode",
                                              "krbsrvname",
                                              "sslcrl",
                                              "channel_binding"};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

bool IsUri(std::string_view s) {
    return StartsWithNoCase(s, "postgresql://") || StartsWithNoCase(s, "postgres://");
}

// The keyword before the first '=' of a key=value string, "" when it does not start so.
std::string_view FirstKeyword(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    const std::size_t start = i;
    while (i < s.size() && (std::islower(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        ++i;
    const std::string_view key = s.substr(start, i - start);
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i < s.size() && s[i] == '=' ? key : std::string_view();
}

void Field(std::string& out, std::string_view v) {
    out += '\t';
    for (char c : v) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

void Field(std::string& out, int64_t v) {
    Field(out, std::to_string(v));
}

// Reads the fields of one line back.
class CFields {
public:
    explicit CFields(std::string_view line) {
        std::string cur;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\t') {
                m_fields.push_back(std::move(cur));
                cur.clear();
            } else if (c == '\\' && i + 1 < line.size()) {
                const char n = line[++i];
                cur += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
            } else {
                cur += c;
            }
        }
        m_fields.push_back(std::move(cur));
    }
    bool Text(std::string& out) {
        if (m_at >= m_fields.size())
            return false;
        out = m_fields[m_at++];
        return true;
    }
    template <typename T> bool Number(T& out) {
        std::string s;
        if (!Text(s))
            return false;
        int64_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size())
            return false;
        out = static_cast<T>(v);
        return true;
    }
    bool AtEnd() const { return m_at == m_fields.size(); }

private:
    std::vector<std::string> m_fields;
    std::size_t m_at = 0;
};

constexpr std::string_view kLineMark = "saroko-spool/1";

std::optional<SpooledEntry> ParseLine(std::string_view line) {
    CFields f(line);
    SpooledEntry s;
    Event& e = s.entry.event;
    std::string mark, kind, has;
    if (!f.Text(mark) || mark != kLineMark || !f.Text(s.id) || s.id.empty() || !f.Text(e.timeUtc) ||
        !f.Number(e.offsetMinutes) || !f.Text(e.user) || !f.Text(e.host) || !f.Text(e.version) ||
        !f.Text(kind) || !f.Text(e.detail) || !f.Text(e.recordingSha256) || !f.Text(e.oldValue) ||
        !f.Text(e.newValue) || !f.Text(e.reason) || !f.Text(has))
        return std::nullopt;
    const std::optional<EventKind> k = EventKindFromName(kind);
    if (!k)
        return std::nullopt;
    e.kind = *k;
    if (has == "R") {
        Recording r;
        std::string offset;
        int channels = 0;
        if (!f.Text(r.sha256) || !f.Number(r.size) || !f.Text(r.path) || !f.Text(r.source) ||
            !f.Text(r.firstSeen) || !f.Text(r.recorder) || !f.Text(r.identity) || !f.Text(offset) ||
            !f.Text(r.transcriptPath) || !f.Text(r.transcriptSha256) || !f.Number(channels) ||
            channels < 0)
            return std::nullopt;
        if (!offset.empty()) {
            int v = 0;
            const auto [end, ec] = std::from_chars(offset.data(), offset.data() + offset.size(), v);
            if (ec != std::errc() || end != offset.data() + offset.size())
                return std::nullopt;
            r.utcOffsetMinutes = v;
        }
        for (int i = 0; i < channels; ++i) {
            ChannelInfo c;
            if (!f.Number(c.number) || !f.Text(c.name) || !f.Number(c.startUtc) ||
                !f.Text(c.startLocal) || !f.Number(c.interval) || !f.Number(c.samples))
                return std::nullopt;
            r.channels.push_back(std::move(c));
        }
        s.entry.recording = std::move(r);
    } else if (has != "-") {
        return std::nullopt;
    }
    if (!f.Text(has))
        return std::nullopt;
    if (has == "K") {
        KeptFile k;
        if (!f.Text(k.path) || !f.Text(k.transcriptPath) || !f.Text(k.transcriptSha256) ||
            !f.Text(k.keptAt))
            return std::nullopt;
        s.entry.kept = std::move(k);
    } else if (has != "-") {
        return std::nullopt;
    }
    if (!f.AtEnd())
        return std::nullopt;
    return s;
}

} // namespace

bool IsSiteLocation(std::string_view location) {
    if (IsUri(location))
        return true;
    const std::string_view key = FirstKeyword(location);
    return !key.empty() && std::find(std::begin(kConnKeywords), std::end(kConnKeywords), key) !=
                               std::end(kConnKeywords);
}

std::string ShownLocation(std::string_view location) {
    std::string s(location);
    if (!IsSiteLocation(s))
        return s;
    if (IsUri(s)) {
        // postgresql://user:secret@host/db?password=secret
        const std::size_t start = s.find("://") + 3;
        const std::size_t end = std::min(s.find_first_of("/?", start), s.size());
        const std::size_t at = s.rfind('@', end);
        if (at != std::string::npos && at >= start) {
            const std::size_t colon = s.find(':', start);
            if (colon < at)
                s.replace(colon + 1, at - colon - 1, "***");
        }
        for (std::size_t q = s.find('?'); q != std::string::npos; q = s.find('&', q + 1)) {
            if (s.compare(q + 1, 9, "password=") != 0)
                continue;
            const std::size_t from = q + 10;
            const std::size_t to = std::min(s.find('&', from), s.size());
            s.replace(from, to - from, "***");
        }
        return s;
    }
    // key=value pairs: password=secret or password = 'it''s \' quoted'
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            out += s[i++];
            continue;
        }
        std::size_t k = i;
        while (k < s.size() && s[k] != '=' && !std::isspace(static_cast<unsigned char>(s[k])))
            ++k;
        const std::string key = s.substr(i, k - i);
        out += key;
        while (k < s.size() && s[k] != '=')
            out += s[k++];
        if (k >= s.size())
            break;
        out += s[k++]; // '='
        while (k < s.size() && std::isspace(static_cast<unsigned char>(s[k])))
            out += s[k++];
        std::size_t v = k;
        if (v < s.size() && s[v] == '\'') {
            for (++v; v < s.size() && s[v] != '\''; ++v)
                if (s[v] == '\\')
                    ++v;
            v = std::min(v + 1, s.size());
        } else {
            while (v < s.size() && !std::isspace(static_cast<unsigned char>(s[v])))
                ++v;
        }
        out += key == "password" ? std::string("***") : s.substr(k, v - k);
        i = v;
    }
    return out;
}

std::string SpoolLine(const SpooledEntry& s) {
    const Event& e = s.entry.event;
    std::string out(kLineMark);
    Field(out, s.id);
    Field(out, e.timeUtc);
    Field(out, e.offsetMinutes);
    Field(out, e.user);
    Field(out, e.host);
    Field(out, e.version);
    Field(out, EventKindName(e.kind));
    Field(out, e.detail);
    Field(out, e.recordingSha256);
    Field(out, e.oldValue);
    Field(out, e.newValue);
    Field(out, e.reason);
    if (const std::optional<Recording>& r = s.entry.recording) {
        Field(out, "R");
        Field(out, r->sha256);
        Field(out, static_cast<int64_t>(r->size));
        Field(out, r->path);
        Field(out, r->source);
        Field(out, r->firstSeen);
        Field(out, r->recorder);
        Field(out, r->identity);
        Field(out, r->utcOffsetMinutes ? std::to_string(*r->utcOffsetMinutes) : std::string());
        Field(out, r->transcriptPath);
        Field(out, r->transcriptSha256);
        Field(out, static_cast<int64_t>(r->channels.size()));
        for (const ChannelInfo& c : r->channels) {
            Field(out, c.number);
            Field(out, c.name);
            Field(out, c.startUtc);
            Field(out, c.startLocal);
            Field(out, int64_t{c.interval});
            Field(out, c.samples);
        }
    } else {
        Field(out, "-");
    }
    if (const std::optional<KeptFile>& k = s.entry.kept) {
        Field(out, "K");
        Field(out, k->path);
        Field(out, k->transcriptPath);
        Field(out, k->transcriptSha256);
        Field(out, k->keptAt);
    } else {
        Field(out, "-");
    }
    out += '\n';
    return out;
}

std::vector<SpooledEntry> ParseSpool(std::string_view text) {
    std::vector<SpooledEntry> out;
    std::size_t at = 0;
    for (std::size_t nl; (nl = text.find('\n', at)) != std::string_view::npos; at = nl + 1)
        if (std::optional<SpooledEntry> e = ParseLine(text.substr(at, nl - at)))
            out.push_back(std::move(*e));
    return out;
}

CSpooledArchiveStore::CSpooledArchiveStore(std::unique_ptr<ISiteStore> site,
                                           std::unique_ptr<ISpoolFile> file, Sha256Fn hash,
                                           std::function<std::string()> newId,
                                           std::function<int64_t()> nowUtc)
    : m_site(std::move(site)), m_file(std::move(file)), m_hash(std::move(hash)),
      m_newId(std::move(newId)), m_now(std::move(nowUtc)) {}

void DropKnownCreations(std::vector<SpooledEntry>& waiting,
                        const std::function<bool(const std::string& sha256)>& siteHolds) {
    std::set<std::string> brought;
    std::erase_if(waiting, [&](const SpooledEntry& s) {
        const PendingEntry& p = s.entry;
        const bool drop =
            p.event.kind == EventKind::Created && !p.kept && p.event.detail == kCreatedImported &&
            (brought.count(p.event.recordingSha256) || siteHolds(p.event.recordingSha256));
        if (p.recording && !drop)
            brought.insert(p.recording->sha256);
        return drop;
    });
}

WaitingWork WhatWaits(IArchiveStore& store, const std::string& sha256,
                      std::function<bool(const std::string& sha256)> siteHolds) {
    WaitingWork out;
    auto* spooled = dynamic_cast<CSpooledArchiveStore*>(&store);
    if (!spooled)
        return out;
    if (!siteHolds)
        siteHolds = [&store](const std::string& h) {
            std::optional<Recording> r;
            return store.FindRecording(h, r) == StoreStatus::kOk && r.has_value();
        };
    std::vector<SpooledEntry> waiting = spooled->WaitingEntries();
    DropKnownCreations(waiting, siteHolds);
    std::set<std::string> listed;
    for (SpooledEntry& s : waiting) {
        if (!sha256.empty() && s.entry.event.recordingSha256 != sha256)
            continue;
        if (s.entry.recording && listed.insert(s.entry.recording->sha256).second &&
            !siteHolds(s.entry.recording->sha256))
            out.recordings.push_back(std::move(*s.entry.recording));
        out.events.push_back(std::move(s.entry.event));
    }
    return out;
}

StoreStatus CSpooledArchiveStore::SendLocked(const std::string& text, const Sealer& seal) {
    std::vector<SpooledEntry> waiting = ParseSpool(text);
    DropKnownCreations(waiting, [this](const std::string& sha256) {
        std::optional<Recording> r;
        // A connection the server dropped while it was away is made again for the question.
        if (m_site->FindRecording(sha256, r) != StoreStatus::kOk && m_site->Answers())
            m_site->FindRecording(sha256, r);
        return r.has_value();
    });
    if (waiting.empty())
        return text.empty() || m_file->Replace({}) ? StoreStatus::kOk : StoreStatus::kFailed;
    const StoreStatus s = m_site->WriteOnce(waiting, seal);
    if (s != StoreStatus::kOk) {
        m_failedAt = m_now();
        m_szError = m_site->LastError();
        if (!m_bReported && m_onFailure) {
            m_bReported = true;
            m_onFailure(s);
        }
        return s;
    }
    m_failedAt.reset();
    // Written: the spool is emptied. Cut off before this, the next send finds every id
    // written already and adds nothing.
    if (!m_file->Replace({}))
        return StoreStatus::kFailed;
    return StoreStatus::kOk;
}

StoreStatus CSpooledArchiveStore::Write(std::vector<PendingEntry>& batch, const Sealer& seal) {
    if (!m_file->Lock()) {
        m_szError = "spool";
        return StoreStatus::kFailed;
    }
    std::string text;
    std::string lines;
    if (m_file->Read(text)) {
        // A line cut short by a crash stays alone on its line.
        if (!text.empty() && text.back() != '\n')
            lines += '\n';
        for (PendingEntry& p : batch)
            lines += SpoolLine({m_newId(), p, std::nullopt});
    }
    if (lines.empty() || !m_file->Append(lines)) {
        // Not on disk: the session keeps the batch in memory and gives its own message.
        m_file->Unlock();
        m_szError = m_site->LastError();
        return StoreStatus::kFailed;
    }
    text += lines;
    if (!m_failedAt || m_now() - *m_failedAt >= kRetrySeconds)
        SendLocked(text, seal);
    m_file->Unlock();
    return StoreStatus::kOk;
}

StoreStatus CSpooledArchiveStore::Send() {
    if (!m_file->Lock())
        return StoreStatus::kFailed;
    std::string text;
    StoreStatus s = StoreStatus::kFailed;
    if (m_file->Read(text))
        s = SendLocked(text, [this](const Event* last, Event& e) { SealEvent(m_hash, last, e); });
    m_file->Unlock();
    return s;
}

std::size_t CSpooledArchiveStore::Waiting() {
    return WaitingEntries().size();
}

std::vector<SpooledEntry> CSpooledArchiveStore::WaitingEntries() {
    std::string text;
    if (!m_file->Lock())
        return {};
    m_file->Read(text);
    m_file->Unlock();
    return ParseSpool(text);
}

StoreStatus CSpooledArchiveStore::FindRecording(const std::string& sha256,
                                                std::optional<Recording>& out) {
    return m_site->FindRecording(sha256, out);
}
StoreStatus CSpooledArchiveStore::Recordings(std::vector<Recording>& out) {
    return m_site->Recordings(out);
}
StoreStatus CSpooledArchiveStore::Events(std::vector<Event>& out, int64_t recordingId) {
    return m_site->Events(out, recordingId);
}
StoreStatus CSpooledArchiveStore::KeptFiles(std::vector<KeptFile>& out) {
    return m_site->KeptFiles(out);
}
StoreStatus CSpooledArchiveStore::FindByPath(const std::string& path, std::optional<Recording>& out,
                                             bool& kept) {
    return m_site->FindByPath(path, out, kept);
}
StoreStatus CSpooledArchiveStore::SaveChecks(const std::vector<FileCheck>& checks) {
    return m_site->SaveChecks(checks);
}
StoreStatus CSpooledArchiveStore::Checks(std::vector<FileCheck>& out) {
    return m_site->Checks(out);
}
std::string CSpooledArchiveStore::LastError() const {
    return m_szError.empty() ? m_site->LastError() : m_szError;
}

} // namespace saroko::archive

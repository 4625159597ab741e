#include "app/trace_replay.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "platform/api/embedding.h"
#include "platform/gdi.h"

using platform::TheDesktop;
using platform::TraceOp;
using platform::TraceOpInfo;
namespace trace_arg = platform::trace_arg;
namespace gdi = platform::gdi;

namespace {

// The longest point list a line may give.
constexpr long kMaxPoints = 16384;

class Replayer {
public:
    Replayer(gdi::Surface& surface, std::filesystem::path dumps) : surface_(surface), dumps_(std::move(dumps)) {
        openDc();
    }
    ~Replayer() {
        TheDesktop().closeDc(dc_);
        for (HGDIOBJ h : created_) DeleteObject(h);
    }
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    ReplayResult run(const std::string& trace) {
        std::istringstream in(trace);
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            if (!replayLine(text)) {
                result_.ok = false;
                result_.error = "line " + std::to_string(lineNo) + ": " + error_;
                break;
            }
        }
        return result_;
    }

private:
    void openDc() { dc_ = TheDesktop().openDc(surface_); }

    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }

    bool number(size_t i, long& out) {
        if (i >= tokens_.size()) return fail("missing argument");
        char* end = nullptr;
        out = std::strtol(tokens_[i].c_str(), &end, 0);
        if (end == tokens_[i].c_str()) return fail("bad number " + tokens_[i]);
        return true;
    }

    bool handle(size_t i, long& out) {
        if (i >= tokens_.size()) return fail("missing argument");
        const std::string& name = tokens_[i];
        if (name == "0" || name == "NULL") {
            out = 0;
            return true;
        }
        auto it = names_.find(name);
        if (it == names_.end()) return fail("unknown handle " + name);
        out = it->second;
        return true;
    }

    bool pointList(size_t& i) {
        long n;
        if (!number(i++, n)) return false;
        if (n < 0 || n > kMaxPoints || tokens_.size() < i + 2 * static_cast<size_t>(n)) return fail("bad point list");
        points_.assign(static_cast<size_t>(n), POINT{});
        for (POINT& p : points_) {
            long x, y;
            if (!number(i++, x) || !number(i++, y)) return false;
            p = POINT{static_cast<SHORT>(x), static_cast<SHORT>(y)};
        }
        return true;
    }

    // The line's arguments as the operation's layout gives them: numbers and
    // handles into args_ in order, a point list into points_, a path into path_.
    bool readArguments(const TraceOpInfo& info) {
        args_.clear();
        size_t i = 1;
        for (char layout : info.args) {
            long value = 0;
            switch (layout) {
            case trace_arg::kNumber:
            case trace_arg::kHex:
                if (!number(i++, value)) return false;
                args_.push_back(value);
                break;
            case trace_arg::kHandle:
                if (!handle(i++, value)) return false;
                args_.push_back(value);
                break;
            case trace_arg::kPoints:
                if (!pointList(i)) return false;
                break;
            case trace_arg::kPath:
                if (i >= tokens_.size()) return fail("missing argument");
                path_ = tokens_[i++];
                break;
            default:
                return fail("cannot read the arguments of " + std::string(info.name));
            }
        }
        return true;
    }

    SHORT s(size_t i) const { return static_cast<SHORT>(args_[i]); }
    COLORREF color(size_t i) const { return static_cast<COLORREF>(args_[i]); }
    HGDIOBJ object(size_t i) const { return static_cast<HGDIOBJ>(args_[i]); }
    RECT rect() const { return RECT{s(0), s(1), s(2), s(3)}; }
    SHORT pointCount() const { return static_cast<SHORT>(points_.size()); }

    void bind(HGDIOBJ h) {
        if (!resultName_.empty()) names_[resultName_] = h;
    }
    void bindCreated(HGDIOBJ h) {
        created_.push_back(h);
        bind(h);
    }

    bool replayLine(const std::string& text) {
        tokens_.clear();
        std::string tok;
        for (char c : text) {
            if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                if (!tok.empty()) tokens_.push_back(tok);
                tok.clear();
            } else {
                tok += c;
            }
        }
        if (!tok.empty()) tokens_.push_back(tok);
        if (tokens_.empty() || tokens_[0][0] == '#') return true;
        resultName_.clear();
        if (tokens_.size() >= 3 && tokens_[tokens_.size() - 2] == "->") {
            resultName_ = tokens_.back();
            tokens_.resize(tokens_.size() - 2);
        }
        const TraceOpInfo* info = platform::FindTraceOp(tokens_[0]);
        if (!info || !info->replayed) {
            ++result_.unknown;
            return true;
        }
        ++result_.calls;
        return readArguments(*info) && call(info->op);
    }

    bool call(TraceOp op) {
        switch (op) {
        case TraceOp::GetDC:
        case TraceOp::ReleaseDC:
            TheDesktop().closeDc(dc_);
            openDc();
            break;
        case TraceOp::GetStockObject:
            bind(GetStockObject(s(0)));
            break;
        case TraceOp::CreatePen:
            bindCreated(CreatePen(s(0), s(1), color(2)));
            break;
        case TraceOp::CreateSolidBrush:
            bindCreated(CreateSolidBrush(color(0)));
            break;
        case TraceOp::CreateBrushIndirect: {
            const LOGBRUSH brush{static_cast<UINT>(args_[0]), color(1), s(2)};
            bindCreated(CreateBrushIndirect(&brush));
            break;
        }
        case TraceOp::SelectObject:
            bind(SelectObject(dc_, object(0)));
            break;
        case TraceOp::DeleteObject:
            DeleteObject(object(0));
            break;
        case TraceOp::Rectangle:
            Rectangle(dc_, s(0), s(1), s(2), s(3));
            break;
        case TraceOp::Ellipse:
            Ellipse(dc_, s(0), s(1), s(2), s(3));
            break;
        case TraceOp::Polyline:
            Polyline(dc_, points_.data(), pointCount());
            break;
        case TraceOp::Polygon:
            Polygon(dc_, points_.data(), pointCount());
            break;
        case TraceOp::MoveTo:
            MoveTo(dc_, s(0), s(1));
            break;
        case TraceOp::LineTo:
            LineTo(dc_, s(0), s(1));
            break;
        case TraceOp::FillRect: {
            const RECT r = rect();
            FillRect(dc_, &r, object(4));
            break;
        }
        case TraceOp::InvertRect: {
            const RECT r = rect();
            InvertRect(dc_, &r);
            break;
        }
        case TraceOp::BitBlt:
            BitBlt(dc_, s(0), s(1), s(2), s(3), dc_, s(4), s(5), static_cast<DWORD>(args_[6]));
            break;
        case TraceOp::StretchBlt:
            StretchBlt(dc_, s(0), s(1), s(2), s(3), dc_, s(4), s(5), s(6), s(7), static_cast<DWORD>(args_[8]));
            break;
        case TraceOp::SetStretchBltMode:
            SetStretchBltMode(dc_, s(0));
            break;
        case TraceOp::SetMapMode:
            SetMapMode(dc_, s(0));
            break;
        case TraceOp::SetViewportOrg:
            SetViewportOrg(dc_, s(0), s(1));
            break;
        case TraceOp::SetViewportExt:
            SetViewportExt(dc_, s(0), s(1));
            break;
        case TraceOp::SetWindowOrg:
            SetWindowOrg(dc_, s(0), s(1));
            break;
        case TraceOp::SetWindowExt:
            SetWindowExt(dc_, s(0), s(1));
            break;
        case TraceOp::Dump:
            return dump();
        case TraceOp::SetTimer:
        case TraceOp::KillTimer:
        case TraceOp::ShowCursor:
        case TraceOp::WritePrivateProfileString:
            break;  // not replayed (see replayLine)
        }
        return true;
    }

    // A picture of the surface as it is now, into the dump folder under a
    // plain name: a trace never chooses where a file goes.
    bool dump() {
        if (dumps_.empty()) return fail("Dump needs a folder for its pictures (--dump-dir)");
        if (path_.empty() || path_.front() == '.' || path_.find_first_of("/\\") != std::string::npos)
            return fail("Dump takes a plain file name, not " + path_);
        std::string err;
        if (!gdi::WriteImage(surface_, (dumps_ / path_).string(), err)) {
            result_.writeFailed = true;
            return fail(err);
        }
        return true;
    }

    gdi::Surface& surface_;
    std::filesystem::path dumps_;
    HDC dc_ = 0;
    std::vector<std::string> tokens_;
    std::string resultName_;
    std::vector<long> args_;
    std::vector<POINT> points_;
    std::string path_;
    std::string error_;
    std::map<std::string, HGDIOBJ> names_;
    std::vector<HGDIOBJ> created_;
    ReplayResult result_;
};

}  // namespace

ReplayResult ReplayTrace(const std::string& trace, gdi::Surface& surface, const std::filesystem::path& dumps) {
    Replayer replayer(surface, dumps);
    return replayer.run(trace);
}

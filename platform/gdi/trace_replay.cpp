#include "platform/gdi/trace_replay.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/image_file.h"

namespace platform::gdi {

namespace {

class Replayer {
public:
    Replayer(Surface& surface, std::filesystem::path dumps) : surface_(surface), dumps_(std::move(dumps)) {
        openDc();
    }
    ~Replayer() {
        TheDesktop().dcs().close(dc_);
        for (HGDIOBJ h : created_) DeleteObject(h);
    }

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
    void openDc() {
        DrawTarget target;
        target.surface = &surface_;
        target.clip = Box{0, 0, surface_.width(), surface_.height()};
        dc_ = TheDesktop().dcs().open(target);
    }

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

    bool handle(size_t i, HGDIOBJ& out) {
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

    void bind(HGDIOBJ h) {
        if (!result_name_.empty()) names_[result_name_] = h;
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
        result_name_.clear();
        if (tokens_.size() >= 3 && tokens_[tokens_.size() - 2] == "->") {
            result_name_ = tokens_.back();
            tokens_.resize(tokens_.size() - 2);
        }
        const std::string& op = tokens_[0];
        ++result_.calls;
        long a[10] = {};
        auto args = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!number(static_cast<size_t>(i) + 1, a[i])) return false;
            return true;
        };
        auto s = [&](int i) { return static_cast<SHORT>(a[i]); };
        if (op == "GetDC" || op == "ReleaseDC") {
            TheDesktop().dcs().close(dc_);
            openDc();
        } else if (op == "GetStockObject") {
            if (!args(1)) return false;
            bind(GetStockObject(s(0)));
        } else if (op == "CreatePen") {
            if (!args(3)) return false;
            HGDIOBJ h = CreatePen(s(0), s(1), static_cast<COLORREF>(a[2]));
            created_.push_back(h);
            bind(h);
        } else if (op == "CreateSolidBrush") {
            if (!args(1)) return false;
            HGDIOBJ h = CreateSolidBrush(static_cast<COLORREF>(a[0]));
            created_.push_back(h);
            bind(h);
        } else if (op == "CreateBrushIndirect") {
            if (!args(3)) return false;
            LOGBRUSH lb{static_cast<UINT>(a[0]), static_cast<COLORREF>(a[1]), s(2)};
            HGDIOBJ h = CreateBrushIndirect(&lb);
            created_.push_back(h);
            bind(h);
        } else if (op == "SelectObject") {
            HGDIOBJ h;
            if (!handle(1, h)) return false;
            bind(SelectObject(dc_, h));
        } else if (op == "DeleteObject") {
            HGDIOBJ h;
            if (!handle(1, h)) return false;
            DeleteObject(h);
        } else if (op == "Rectangle" || op == "Ellipse") {
            if (!args(4)) return false;
            if (op == "Rectangle") Rectangle(dc_, s(0), s(1), s(2), s(3));
            else Ellipse(dc_, s(0), s(1), s(2), s(3));
        } else if (op == "Polyline" || op == "Polygon") {
            long n;
            if (!number(1, n)) return false;
            if (n < 0 || n > 16384 || tokens_.size() < static_cast<size_t>(2 + 2 * n))
                return fail("bad point list");
            std::vector<POINT> pts(static_cast<size_t>(n));
            for (long i = 0; i < n; ++i) {
                long x, y;
                if (!number(static_cast<size_t>(2 + 2 * i), x) || !number(static_cast<size_t>(3 + 2 * i), y))
                    return false;
                pts[static_cast<size_t>(i)] = POINT{static_cast<SHORT>(x), static_cast<SHORT>(y)};
            }
            if (op == "Polyline") Polyline(dc_, pts.data(), static_cast<SHORT>(n));
            else Polygon(dc_, pts.data(), static_cast<SHORT>(n));
        } else if (op == "MoveTo") {
            if (!args(2)) return false;
            MoveTo(dc_, s(0), s(1));
        } else if (op == "LineTo") {
            if (!args(2)) return false;
            LineTo(dc_, s(0), s(1));
        } else if (op == "FillRect") {
            if (!args(4)) return false;
            HGDIOBJ h;
            if (!handle(5, h)) return false;
            RECT r{s(0), s(1), s(2), s(3)};
            FillRect(dc_, &r, h);
        } else if (op == "InvertRect") {
            if (!args(4)) return false;
            RECT r{s(0), s(1), s(2), s(3)};
            InvertRect(dc_, &r);
        } else if (op == "BitBlt") {
            if (!args(7)) return false;
            BitBlt(dc_, s(0), s(1), s(2), s(3), dc_, s(4), s(5), static_cast<DWORD>(a[6]));
        } else if (op == "StretchBlt") {
            if (!args(9)) return false;
            StretchBlt(dc_, s(0), s(1), s(2), s(3), dc_, s(4), s(5), s(6), s(7),
                       static_cast<DWORD>(a[8]));
        } else if (op == "SetStretchBltMode") {
            if (!args(1)) return false;
            SetStretchBltMode(dc_, s(0));
        } else if (op == "SetMapMode") {
            if (!args(1)) return false;
            SetMapMode(dc_, s(0));
        } else if (op == "SetViewportOrg" || op == "SetViewportExt" || op == "SetWindowOrg" ||
                   op == "SetWindowExt") {
            if (!args(2)) return false;
            if (op == "SetViewportOrg") SetViewportOrg(dc_, s(0), s(1));
            else if (op == "SetViewportExt") SetViewportExt(dc_, s(0), s(1));
            else if (op == "SetWindowOrg") SetWindowOrg(dc_, s(0), s(1));
            else SetWindowExt(dc_, s(0), s(1));
        } else if (op == "Dump") {
            return dump();
        } else {
            --result_.calls;
            ++result_.unknown;
        }
        return true;
    }

    bool dump() {
        if (tokens_.size() != 2) return fail("Dump needs one file name");
        const std::string& name = tokens_[1];
        if (dumps_.empty()) return fail("Dump needs a folder for its pictures (--dump-dir)");
        if (name.front() == '.' || name.find_first_of("/\\") != std::string::npos)
            return fail("Dump takes a plain file name, not " + name);
        std::string err;
        if (!WriteImage(surface_, (dumps_ / name).string(), err)) {
            result_.writeFailed = true;
            return fail(err);
        }
        return true;
    }

    Surface& surface_;
    std::filesystem::path dumps_;
    HDC dc_ = 0;
    std::vector<std::string> tokens_;
    std::string result_name_;
    std::string error_;
    std::map<std::string, HGDIOBJ> names_;
    std::vector<HGDIOBJ> created_;
    ReplayResult result_;
};

}  // namespace

ReplayResult ReplayTrace(const std::string& trace, Surface& surface, const std::filesystem::path& dumps) {
    Replayer replayer(surface, dumps);
    return replayer.run(trace);
}

}  // namespace platform::gdi

// The work arrays saved around a trace or a try, in buffers of the thread
// that keep their capacity: copies that allocate nothing once warm.
#include <cassert>
#include <memory>
#include <utility>
#include <vector>

#include "flash_common.h"

namespace thermo::flashdetail {

namespace {

// One buffer per level of nested tries; a guard takes the next and gives
// it back when it goes (guards live in scopes, so last taken, first given).
struct SavePool {
    std::vector<std::unique_ptr<WorkArrays>> buffers;
    std::size_t depth = 0;
};

thread_local SavePool pool;

// The memos that stay as a try leaves them, out of w and back.
struct Memos {
    BubbleMemo t, p;
    EtaLineMemo lines;
    IsothermMemo isotherms;
    ThreePhaseMemo threePhases;
    explicit Memos(WorkArrays& w)
        : t(std::move(w.BubbleT)),
          p(std::move(w.BubbleP)),
          lines(std::move(w.EtaLines)),
          isotherms(std::move(w.Isotherms)),
          threePhases(std::move(w.ThreePhases)) {}
    void Into(WorkArrays& w) {
        w.BubbleT = std::move(t);
        w.BubbleP = std::move(p);
        w.EtaLines = std::move(lines);
        w.Isotherms = std::move(isotherms);
        w.ThreePhases = std::move(threePhases);
    }
};

}  // namespace

SavedWork::SavedWork(ThermoState& st) : st_(st) {
    if (pool.depth == pool.buffers.size()) pool.buffers.push_back(std::make_unique<WorkArrays>());
    saved_ = pool.buffers[pool.depth++].get();
    Memos kept(st.work);
    *saved_ = st.work;
    kept.Into(st.work);
}

SavedWork::~SavedWork() {
    assert(pool.depth > 0 && pool.buffers[pool.depth - 1].get() == saved_);
    --pool.depth;
}

void SavedWork::Restore() {
    Memos kept(st_.work);
    st_.work = *saved_;
    kept.Into(st_.work);
}

}  // namespace thermo::flashdetail

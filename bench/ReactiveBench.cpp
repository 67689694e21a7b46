// The cost of binding to a source and of sending through it, and what a source holds
// after many subscribe/dispose cycles.
//
//   SubscribeDispose      one subscribe and dispose on a silent subject, with the heap the
//                         subject holds afterwards (mallinfo2, bytes) as a counter: it
//                         must not grow with the number of cycles
//   SendToSubscribers     one sendNext to N subscribers
#include "Platform/Reactive/Subject.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

void SubscribeDispose(benchmark::State &state)
{
    reactive::Subject<int> subject;
    const size_t heapBefore = mallinfo2().uordblks;
    for (auto _ : state) {
        reactive::Disposable d = subject.signal().subscribe([](int) {});
        d.dispose();
    }
    const size_t heapAfter = mallinfo2().uordblks;
    state.counters["held"] = subject.subscriberCount();
    state.counters["heapGrowth"] = double(heapAfter) - double(heapBefore);
}
BENCHMARK(SubscribeDispose)->Iterations(1'000'000);

void SendToSubscribers(benchmark::State &state)
{
    reactive::Subject<int> subject;
    reactive::CompositeDisposable bag;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        bag += subject.signal().subscribe([&sum](int v) { sum += v; });
    for (auto _ : state)
        subject.sendNext(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(SendToSubscribers)->Arg(1)->Arg(16)->Arg(256);

} // namespace

BENCHMARK_MAIN();

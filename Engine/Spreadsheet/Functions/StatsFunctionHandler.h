#pragma once

// The base of the statistics handlers: the collection of samples from the
// arguments into a SampleArgumentIterator, and the two rules that say
// which values count as samples.
//
// Ranges and references reach the handler unevaluated (strategy 2). For
// each argument: the cells of a range and the elements of an array that the
// rule accepts are samples, the others are skipped; a single-cell reference
// to an empty cell or to a refused value gives the handler's reference
// refusal code; a value written as the argument that the rule refuses gives
// its cell refusal code. Any refused written value is the answer; otherwise
// the samples decide, and without samples the last reference refusal.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

#include <vector>

namespace kelmo {

// The samples of one evaluation, in argument order. The buffer grows as
// samples arrive, whatever capacity the iterator was made with.
class SampleArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    SampleArgumentIterator(FunctionHandler* handler, const FunctionArguments* arguments, uint32_t capacity);

    void AddSample(double value) { m_pValues.push_back(value); }
    uint32_t GetCount() const { return uint32_t(m_pValues.size()); }
    std::vector<double>& GetValues() { return m_pValues; }

private:
    std::vector<double> m_pValues;
};

class StatsFunctionHandler : public FunctionHandler {
public:
    // Which values count: Numbers, only the numbers of a range, an array
    // or a reference, and typed as an argument also a logical or a text that
    // reads as a number; AllValues, every value of a range or an array too
    // (text as 0, logicals as 1 and 0); OnlyNumbers, as Numbers inside a
    // range or an array, while a typed argument or a referenced cell that is
    // no number (text, a logical, empty) is #VALUE!, and the arguments'
    // errors answer in argument order (the handler allows error arguments).
    enum class SampleRule { Numbers, AllValues, OnlyNumbers };

    // Samples past this many give #NUM!: eight bytes each, a whole column
    // of numbers fits many times over.
    static constexpr size_t kMaxSamples = size_t(1) << 25;

    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    bool IsValidCellContent(CellContentBase* container, CellContentBase* value, CellContext* context, CellStack* stack,
        WorksheetError* errors) override;

    virtual SampleRule GetSampleRule() const = 0;

    // Adds the samples of every argument to the iterator; 0, or the code
    // that answers instead of a computation.
    int32_t CollectSamples(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, SampleArgumentIterator& samples);
    // Collects and caches SetCachedNumber's result.
    void DoSetupCacheStats(CellContext* context, const FunctionArguments& arguments, CellStack* stack);

protected:
    using FunctionHandler::FunctionHandler;

    // The samples of one argument; the refusal code it gives, or 0.
    int32_t AddArgumentSamples(CellContentBase* argument, CellContext* context, CellStack* stack,
        SampleArgumentIterator& samples, bool* direct);
};

} // namespace kelmo

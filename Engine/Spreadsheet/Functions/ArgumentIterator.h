#pragma once

// The walk over a call's arguments: a call node hands each argument in
// turn (index, count and a shared accumulator) to the iterator, which
// passes it on to the handler's callback of the requested type. The base
// iterator does nothing; FunctionHandlerArgumentIterator calls the handler.
// IF, AND and OR, and IFERROR make their own kinds, which behave as it does.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ArgumentIterator : public Object {
public:
    virtual void IterateNumeric(
        CellContext*, CellContentBase*, double*, uint32_t, uint32_t, CellStack*, WorksheetError*)
    {
    }
    virtual void IterateString(
        CellContext*, CellContentBase*, MutableString*, uint32_t, uint32_t, CellStack*, WorksheetError*)
    {
    }
    virtual void IterateLogical(CellContext*, CellContentBase*, bool*, uint32_t, uint32_t, CellStack*, WorksheetError*)
    {
    }
    virtual void IterateError(CellContext*, CellContentBase*, int32_t*, uint32_t, uint32_t, CellStack*, WorksheetError*)
    {
    }
};

class FunctionHandlerArgumentIterator : public ArgumentIterator {
public:
    // Both are borrowed: the call node keeps them alive for the walk.
    FunctionHandlerArgumentIterator(FunctionHandler* handler, const FunctionArguments* arguments)
        : m_pFunctionHandler(handler),
          m_pArgs(arguments)
    {
    }

    FunctionHandler* GetFunctionHandler() const { return m_pFunctionHandler; }
    const FunctionArguments* GetArguments() const { return m_pArgs; }

    void IterateNumeric(CellContext* context, CellContentBase* argument, double* result, uint32_t index, uint32_t count,
        CellStack* stack, WorksheetError* errors) override
    {
        m_pFunctionHandler->NumberFunctionCallback(context, argument, result, index, count, this, stack, errors);
    }
    void IterateString(CellContext* context, CellContentBase* argument, MutableString* result, uint32_t index,
        uint32_t count, CellStack* stack, WorksheetError* errors) override
    {
        m_pFunctionHandler->StringFunctionCallback(context, argument, result, index, count, this, stack, errors);
    }
    void IterateLogical(CellContext* context, CellContentBase* argument, bool* result, uint32_t index, uint32_t count,
        CellStack* stack, WorksheetError* errors) override
    {
        m_pFunctionHandler->LogicalFunctionCallback(context, argument, result, index, count, this, stack, errors);
    }
    void IterateError(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index, uint32_t count,
        CellStack* stack, WorksheetError* errors) override
    {
        m_pFunctionHandler->ErrorFunctionCallback(context, argument, result, index, count, this, stack, errors);
    }

private:
    FunctionHandler* m_pFunctionHandler;
    const FunctionArguments* m_pArgs;
};

class IfArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
};

class LogicalArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
};

class IfErrorArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
};

} // namespace kelmo

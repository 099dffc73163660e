#pragma once

// Callback objects of the engine's bisection solver
// (MobileHelper::BinaryChop): the solver asks Callback for the value at an
// input and searches for the input whose value meets a target.
// PAYMENT_HELPER_CLASS holds the fixed inputs of an annuity search;
// RateHelper varies the rate and NPerHelper the number of periods.

namespace kelmo {

class BinaryChopHelper {
public:
    virtual ~BinaryChopHelper() = default;
    // The value at input; the base answers 0.
    virtual double Callback(double input);
};

class PAYMENT_HELPER_CLASS : public BinaryChopHelper {
public:
    double m_dRate = 0; // rate per period
    double m_dPayments = 0; // number of periods
    double m_dPrincipleValue = 0; // present value
    double m_dFutureValue = 0; // future value
    bool m_bType = false; // payments at the start of each period
    double m_dPMT = 0; // payment; the searches never read it
};

// Callback(rate) = Payment(rate, m_dPayments, m_dPrincipleValue, m_dFutureValue, m_bType).
class RateHelper final : public PAYMENT_HELPER_CLASS {
public:
    double Callback(double rate) override;
};

// Callback(periods) = Payment(m_dRate, periods, m_dPrincipleValue, m_dFutureValue, m_bType).
class NPerHelper final : public PAYMENT_HELPER_CLASS {
public:
    double Callback(double periods) override;
};

} // namespace kelmo

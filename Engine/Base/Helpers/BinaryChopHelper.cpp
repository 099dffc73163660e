/*
 * Gives the annuity payment as a function of one unknown, the rate or the period count, with the
 * other inputs read from fields.
 */
#include "Engine/Base/Helpers/BinaryChopHelper.h"

#include "Engine/Base/Helpers/MobileHelperMaths.h"

namespace kelmo {

double BinaryChopHelper::Callback(double)
{
    return 0;
}

double RateHelper::Callback(double rate)
{
    return MobileHelperMaths::Payment(rate, m_dPayments, m_dPrincipleValue, m_dFutureValue, m_bType);
}

double NPerHelper::Callback(double periods)
{
    return MobileHelperMaths::Payment(m_dRate, periods, m_dPrincipleValue, m_dFutureValue, m_bType);
}

} // namespace kelmo

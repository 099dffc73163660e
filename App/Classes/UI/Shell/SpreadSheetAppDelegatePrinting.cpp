// The application delegate's secure-print route.

#include "SpreadSheetAppDelegate.h"

#include "Platform/Container/ContainerJSON.h"

namespace kelmo {

bool SpreadSheetAppDelegate::shouldShowVeskPrintInterfaceForPath(const std::string& path)
{
    const std::shared_ptr<const ContainerSettings> settings = m_container.policy().current();
    if (settings->allowPrinting != 2)
        return false;
    const ContainerService* transfer = settings->service("transferFile");
    std::optional<std::string> address;
    if (transfer && !settings->securePrintApp.empty())
        address = applicationBundleIDFromService(transfer->identifier, transfer->version, settings->securePrintApp);
    if (!address) {
        showAlert(u"SECURE_PRINT_NOT_INSTALLED_TITLE", u"SECURE_PRINT_NOT_INSTALLED");
        return true;
    }
    // A failed request is not reported (the print app answers the person).
    sendPrintRequest(path, *address);
    return true;
}

std::optional<std::string> SpreadSheetAppDelegate::applicationBundleIDFromService(
    const std::string& service, const std::string& version, const std::string& app) const
{
    for (const ContainerProvider& provider : m_container.bus().serviceProviders(service, version, 0))
        if (provider.identifier == app)
            return provider.address.empty() ? provider.identifier : provider.address;
    return std::nullopt;
}

bool SpreadSheetAppDelegate::sendPrintRequest(const std::string& path, const std::string& address)
{
    const ContainerService* transfer = m_container.policy().current()->service("transferFile");
    if (!transfer || address.empty())
        return false;
    return m_container.bus().sendRequest(
        address, transfer->identifier, transfer->version, "transferFile", JSONValue::Object(), { path }, true, nullptr);
}

} // namespace kelmo

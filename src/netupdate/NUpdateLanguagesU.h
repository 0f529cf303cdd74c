#pragma once
// The wizard's English and Polish language components.

#include "netupdate/NUpdateWiz.h"

class TNetUpdateWizardEnglish : public TNetUpdateWizardLanguage {
public:
    using TNetUpdateWizardLanguage::TNetUpdateWizardLanguage;
};

class TNetUpdateWizardPolish : public TNetUpdateWizardLanguage {
public:
    explicit TNetUpdateWizardPolish(plat::TComponent* AOwner);
};

/*
 * Fills the wizard's texts with Polish when the component is constructed; a text not assigned here
 * keeps the English default of its base class.
 */
#include "netupdate/NUpdateLanguagesU.h"

TNetUpdateWizardPolish::TNetUpdateWizardPolish(plat::TComponent* AOwner)
    : TNetUpdateWizardLanguage(AOwner)
{
    // The prompt quotes the Start button's caption in capitals, as RestartInfo does with
    // RestartButton's, so a changed caption needs its prompt changed too.
    Welcome = "Naciśnij START, aby sprawdzić dostępność uaktualnień...";
    StartButton = "Start";
    NextButton = "Dalej";
    ExitButton = "Wyjście";
    CancelButton = "Anuluj";
    RestartButton = "Zakończ";
    GetUpdateButton = "Pobierz";
    NewVersionFound = "Znaleziono nową wersję";
    NewVersion = "Nowa wersja";
    NoNewVersionAvail = "Nie znaleziono nowszej wersji";
    NewVersionAvail = "Dostępna jest nowsza wersja";
    CurrentVersion = "Aktualna wersja";
    NoFilesFound = "Nie odnaleziono plików na serwerze";
    NoUpdateOnServer = "brak aktualizacji na serwerze!";
    // Ends in "or" and, like the English default, reads as the first half of a sentence, with
    // NoUpdateOnServer as its lower-case second half.
    CannotConnect = "Brak połączenia z serwerem lub";
    WhatsNew = "Co nowego?";
    License = "Licencja";
    AcceptLicense = "Akceptuję licencję";
    NotAcceptLicense = "Nie akceptuję licencji";
    ComponentsAvail = "Dostępne komponenty";
    DownloadingFiles = "Pobieranie plików";
    CurrentProgress = "Postęp aktualnego pliku";
    TotalProgress = "Łączny postęp";
    UpdateComplete = "Aktualizacja zakończona !";
    RestartInfo = "Naciśnij ZAKOŃCZ, aby uruchomić nową wersję aplikacji";
    FailedDownload = "Nie udało się pobrać uaktualnienia";
}

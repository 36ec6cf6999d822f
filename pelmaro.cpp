#include "main_pelmaro.h"
#include "toolkit/application.h"
#include "toolkit/image.h"

int main(int argc, char *argv[])
{
    toolkit::Application application(argc, argv);
    application.setIcon(toolkit::readIcon(QStringLiteral(":/assets/program-icon.xpm"), "xpm"));
    TForm_pelmaro Form_pelmaro;
    return application.run(Form_pelmaro);
}

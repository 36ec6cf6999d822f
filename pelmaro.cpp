#include "main_pelmaro.h"
#include "toolkit/application.h"
#include "toolkit/image.h"

int main(int argc, char *argv[])
{
    toolkit::Application application(argc, argv);
    application.setIcon(toolkit::pngIcon(QStringLiteral(":/assets/program-icon.png")));
    TForm_pelmaro Form_pelmaro;
    return application.run(Form_pelmaro);
}

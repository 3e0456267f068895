#include "resources/strings/PreQuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours. The texts stand as the
// program has always shown them, slips included.
constexpr platform::StringEntry kPreQuorlStrings[] = {
    {2, "TK-Quorl Preproceso\nTKQuorl\nArchivos de TK-Quorl\nArchivos de TK-Quorl(*.tkq)\n.tkq\nQuorlFileType\nQUOR File Type"},
    {14, "Barra de botones"},
    {15, "Ningún material estaba en uso y se han eliminado todos.\nSe ha creado un material por defecto."},
    {19, "Triángulo 3 nodos"},
    {20, "Triángulo 6 nodos"},
    {25, "Material%d"},
    {30, "NOMBRE DEL PROBLEMA"},
    {36, "    1\n"},
    {37, "PARAMETROS DEL ESTADO DE CARGAS"},
    {43, "Material1"},
    {45, "Herramientas"},
    {46, "Barra de edición"},
    {51, "Existen materiales que no son utilizados en el dominio.\nDesea eliminarlos?"},
    {52, "Estructura renumerada..."},
    {53, "Cuadrilátero 4 nodos"},
    {54, "Cuadrilátero 8 nodos"},
    {55, "Cuadrilátero 9 nodos"},
    {56, "Atención: El número de problemas a analizar es mayor que 1.\nSolo se analizará el primero"},
    {58, "Error en línea 3: Tipo de problema no soportado:\nLos tipos de problema que se pueden analizar son:\n\n\t0 - Estacionario\n\t1 - Transitorio sin diagonalización\n\t2 - Transitorio con diagonalización por suma de filas\n\t2 - Transitorio con diagonalización por masa equivalente\n\nDesea Continuar ?"},
    {59, "Se ha asignado a este problema el tipo de problema 0 (Estacionario)\nSi esea cambiar el tipo de problema puede hacerlo desde la opción de menú Edición, Problema."},
    {61, "Error en línea 3: Número de dimensiones diferente de 2\nContinuar ?"},
    {63, "Error en la lectura de las conectividades nodales en línea nº %d"},
    {64, "Error en la lectura de las coordenadas nodales en línea nº %d"},
    {65, "Error en la lectura de los nodos prescritos en línea nº %d"},
    {66, "Error en la lectura de las propiedades de los materiales en línea nº %d"},
    {67, "Error en la lectura de los flujos puntuales en línea nº %d"},
    {68, "Error en la lectura de las condiciones de contorno sobre un lado en línea nº %d"},
    {69, "La malla debe ser renumerada.\nUna incorrecta numeración puede causar la pérdida de datos.\n Desea renumerar ahora?"},
    {72, "Está mezclando diferentes tipos de elementos\nEn un problema transitorio se debe utilizar un único tipo de elemento para toda la malla"},
    {101, "Selecciona el tipo de elemento\nTipo elemento"},
    {102, "Selecciona el material por defecto\nMaterial"},
    {166, "Alguna otra aplicación ha modificado este archivo. Desea volver a leer los datos ?"},
    {57344, "TK-Quorl preproceso"},
    {57345, "Para ayuda, pulse F1"},
    {61698, "Imposible guardar documento."},
    {61712, "Introduzca un número entero."},
    {61713, "Introduzca un número."},
    {61728, "Formato de archivo no esperado."},
};
}  // namespace

std::span<const platform::StringEntry> PreQuorlStringTable() { return kPreQuorlStrings; }

void InstallPreQuorlStrings() { platform::SetStringTable(kPreQuorlStrings); }
}  // namespace resources

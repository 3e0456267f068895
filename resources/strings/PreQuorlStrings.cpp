/*
 * Holds the Spanish texts of the preprocessor as one constant table of number and text pairs, and
 * hands that table to the platform layer as the program's string table. The number is the only
 * link between a text and the code that shows it, so renumbering an entry means changing its users
 * too. Several entries are formats, and their markers are part of the contract: %d in 63, %s in
 * 139, %1 and %2 in 61714. Changing the kind, count or order of the markers must go together with
 * the code that fills them. Line breaks inside a text can separate fields, as in 181, where each
 * line is one file filter.
 */
#include "resources/strings/PreQuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours. The texts stand as the
// program has always shown them, slips included.
constexpr platform::StringEntry kPreQuorlStrings[] = {
    {2,
     "TK-Quorl Preproceso\nTKQuorl\nArchivos de TK-Quorl\nArchivos de "
     "TK-Quorl(*.tkq)\n.tkq\nQuorlFileType\nQUOR File Type"},
    {3, "Versión "},
    {6, " Beta"},
    {7, " Debug (Uso interno, no distribuir)"},
    {9, "Nodos: %d"},
    {10, "Puntos Gauss: %d"},
    {11, "Nodos por lado: %d"},
    {14, "Barra de botones"},
    {15, "Ningún material estaba en uso y se han eliminado todos.\nSe ha creado un material por defecto."},
    {19, "Triángulo 3 nodos"},
    {20, "Triángulo 6 nodos"},
    {21, " - Nodo "},
    {22, "Estacionario"},
    {23, "Transitorio sin diagonalización"},
    {24, " - Elemento "},
    {25, "Material%d"},
    {26, "Lista vacía.\nImposible eliminar material"},
    {27, "No se puede eliminar el último elemento\nde la lista de materiales.\nComo mínimo debe existir uno"},
    {28, "Valores incorrectos en la\ndefinición de máximos i/o mínimos"},
    {29, "Valores incorrectos en la definición de la rejilla"},
    {30, "NOMBRE DEL PROBLEMA"},
    {36, "    1\n"},
    {37, "PARAMETROS DEL ESTADO DE CARGAS"},
    {42,
     "No se puede eliminar este material de la lista de materiales\nEsta siendo utilizado por el problema."},
    {43, "Material1"},
    {45, "Herramientas"},
    {46, "Barra de edición"},
    {47, "Seleccione el directorio (o carpeta) de ejemplos del programa"},
    {49, "No està seleccionada la opción correspondiente de dibujo\ndesea activarla ahora?"},
    {51, "Existen materiales que no son utilizados en el dominio.\nDesea eliminarlos?"},
    {52, "Estructura renumerada..."},
    {53, "Cuadrilátero 4 nodos"},
    {54, "Cuadrilátero 8 nodos"},
    {55, "Cuadrilátero 9 nodos"},
    {56, "Atención: El número de problemas a analizar es mayor que 1.\nSolo se analizará el primero"},
    {58,
     "Error en línea 3: Tipo de problema no soportado:\nLos tipos de problema que se pueden analizar "
     "son:\n\n\t0 - Estacionario\n\t1 - Transitorio sin diagonalización\n\t2 - Transitorio con "
     "diagonalización por suma de filas\n\t2 - Transitorio con diagonalización por masa equivalente\n\nDesea "
     "Continuar ?"},
    {59,
     "Se ha asignado a este problema el tipo de problema 0 (Estacionario)\nSi esea cambiar el tipo de "
     "problema puede hacerlo desde la opción de menú Edición, Problema."},
    {61, "Error en línea 3: Número de dimensiones diferente de 2\nContinuar ?"},
    {63, "Error en la lectura de las conectividades nodales en línea nº %d"},
    {64, "Error en la lectura de las coordenadas nodales en línea nº %d"},
    {65, "Error en la lectura de los nodos prescritos en línea nº %d"},
    {66, "Error en la lectura de las propiedades de los materiales en línea nº %d"},
    {67, "Error en la lectura de los flujos puntuales en línea nº %d"},
    {68, "Error en la lectura de las condiciones de contorno sobre un lado en línea nº %d"},
    {69,
     "La malla debe ser renumerada.\nUna incorrecta numeración puede causar la pérdida de datos.\n Desea "
     "renumerar ahora?"},
    {70, "Transitorio con diagonalización por suma de filas"},
    {71, "Transitorio con diagonalización por masa equivalente"},
    {72,
     "Está mezclando diferentes tipos de elementos\nEn un problema transitorio se debe utilizar un único "
     "tipo de elemento para toda la malla"},
    {74, "Editar temperatura inicial"},
    // Our own: the line a project-file refusal names, and why a problem cannot be saved as it is.
    {75, "Línea nº %d"},
    {76,
     "Hay valores que no son números finitos o cuyo valor absoluto es mayor que 1e100: el archivo no se "
     "podría volver a abrir."},
    // Our own: an element line that names one node twice, and a name that is no regular file.
    {77, "El elemento repite el nodo %d."},
    {78, "No es un archivo normal."},
    // Our own: point-flux lines out of node order, or a node's line given twice.
    {79,
     "Los flujos puntuales deben figurar en orden creciente de nodos: el nodo %d figura después del nodo "
     "%d."},
    {80, "El flujo puntual del nodo %d está repetido: cada nodo figura una sola vez."},
    // Our own: a conductivity that is zero or negative, in the file and in the material library.
    {81, "La conductividad térmica del material %d debe ser mayor que cero."},
    {82, "La conductividad térmica debe ser mayor que cero."},
    // Our own: why an element drawn with the mouse was refused.
    {83, "Elemento rechazado: sus vértices están alineados."},
    {84, "Elemento rechazado: sus lados se cruzan; marque los vértices en orden a lo largo del contorno."},
    {85, "Elemento rechazado: coincide con un elemento existente."},
    {86, "Elemento rechazado: se superpone a un elemento existente."},
    // Our own: a value of the file too large for the computation (Quorl refuses it alike).
    {87, "Valor demasiado grande: el cálculo admite valores de magnitud hasta 1e+100."},
    {101, "Selecciona el tipo de elemento\nTipo elemento"},
    {102, "Selecciona el material por defecto\nMaterial"},
    // Our own: the import of a mesh of the Gmsh mesher, its refusals and what it brought in.
    {130, "Byte nº %s"},
    {131, "No es un archivo de malla de Gmsh: no empieza por la sección $MeshFormat."},
    {132, "Versión de formato de malla no soportada: %s. Se leen las versiones 2.2 y 4.1."},
    {133, "El archivo está truncado: termina antes del final de la sección %s."},
    {134, "Dato no válido en la sección %s."},
    {135, "La malla contiene elementos tridimensionales (tipo %s de Gmsh): solo se importan mallas planas."},
    {136,
     "Tipo de elemento de Gmsh no soportado: %s. Se importan triángulos de 3 y 6 nodos y cuadriláteros de "
     "4, 8 y 9 nodos."},
    {137, "La malla mezcla elementos lineales y cuadráticos: todos deben ser del mismo orden."},
    {138, "La malla no contiene elementos de superficie: solo curvas o puntos."},
    {139, "El elemento %s usa el nodo %s, que no figura en la sección $Nodes."},
    {140, "El elemento %s está distorsionado: su jacobiano no es positivo en todos sus puntos de Gauss."},
    {141, "El nodo %s figura más de una vez en la sección $Nodes."},
    {142, "La línea %s de una curva física no es un lado de ningún elemento de la malla."},
    {143, "La malla no es plana: sus nodos no están en un mismo plano z constante."},
    {144, "El elemento %s coincide con otro elemento de la malla."},
    {145, "Falta la sección $Nodes o la sección $Elements."},
    {146, "El punto físico del nodo %s no es un nodo de ningún elemento de la malla."},
    {147, "La superficie %s pertenece a más de una superficie física: su material no está claro."},
    {148, "Malla importada: %s nodos, %s elementos, %s materiales, %s contornos y %s puntos con nombre."},
    {149, "Se han descartado %s nodos que ningún elemento usa."},
    {150, "Mallas de Gmsh (*.msh)|*.msh||"},
    {151, "Importar malla de Gmsh"},
    {152, "Superficie %s"},
    {153, "Contorno %s"},
    {154, "Punto %s"},
    // Our own: a command line of the import that the program does not take.
    {156, "Línea de órdenes no válida."},
    // Our own: the conditions of the named boundaries of an imported mesh.
    {157, "Temperatura prescrita"},
    {158, "Flujo en los lados"},
    {159, "Convección/Radiación"},
    {160, "Flujo puntual"},
    {161, "Temperatura"},
    {162, "Flujo"},
    {163, "Coeficiente h (de sus materiales)"},
    {164, "Temperatura exterior"},
    {165, "Flujo en cada nodo"},
    {166, "Alguna otra aplicación ha modificado este archivo. Desea volver a leer los datos ?"},
    // Our own: the named boundaries' entries and what putting a condition on one did.
    {167, "%s: %s lados"},
    {168, "%s: %s nodos"},
    {169, "Condición aplicada a %s nodos o lados de «%s»."},
    {170, "%s lados o nodos ya no están en la malla y se han omitido."},
    // Our own: the export of the drawing as a picture (file dialog, messages, the command line).
    {180, "Exportar imagen"},
    {181, "Imagen PNG (*.png)\nDibujo SVG (*.svg)\nDocumento PDF (*.pdf)"},
    {182, "Archivo '%s' creado."},
    {183, "No se pudo escribir el archivo '%s'."},
    {184,
     "Uso: prequorl [ARCHIVO.tkq]\n"
     "     prequorl --export ARCHIVO.tkq --output SALIDA [opciones]\n"
     "     prequorl --import MALLA.msh -o ARCHIVO.tkq\n"
     "\n"
     "Sin --export ni --import abre el proyecto en la ventana del programa.\n"
     "Con --export escribe, sin ventana, el dibujo del proyecto (malla, cargas, números de nodos y\n"
     "elementos, como lo muestra la pantalla) en SALIDA: .png, .svg o .pdf.\n"
     "Con --import lee, sin ventana, una malla de Gmsh (formatos 2.2 y 4.1, ASCII o binario;\n"
     "triángulos de 3 y 6 nodos, cuadriláteros de 4, 8 y 9 nodos) con un material por superficie\n"
     "física y la escribe en ARCHIVO.tkq; si la malla se rechaza, el motivo sale por la salida de\n"
     "error y no se escribe nada.\n"
     "\n"
     "Opciones:\n"
     "  --view ANCHOxALTO  tamaño del dibujo en píxeles de pantalla (por defecto 900x720)\n"
     "  --size ANCHOxALTO  tamaño de la imagen PNG (por defecto el doble del dibujo)\n"
     "  --white            fondo blanco para imprimir (por defecto los colores de la pantalla)\n"
     "  --help             muestra este texto\n"
     "\n"
     "Estado de salida: 0 archivo escrito, 1 no se pudo escribir, 2 orden o archivo no válido."},
    {185, "Formato de salida desconocido: '%s' (.png, .svg, .pdf)."},
    {186, "Opción no válida o incompleta: '%s'. Vea prequorl --help."},
    {187, "No se puede leer el proyecto '%s'."},
    {32769, "Ampliación de una zona de la pantalla\nZoom"},
    {32770, "Deshace el zoom\nRestaura zoom"},
    {32772, "Oculta o muestra la refilla de dibujo\nRejilla"},
    {32774, "Oculta o muestra la regla de dibujo\nRegla"},
    {32775, "Oculta o muestra los ejes coordenados\nEjes"},
    {32776, "Muestra o oculta la barra de edición"},
    {32778, "Selecciona el tipo de elemento por defecto"},
    {32784, "Modo de borrado de objetos\nBorrar"},
    {32785, "Edita la posición de un nodo\nNodo"},
    {32787, "Modo de creación de elementos\nElemento"},
    {32790, "Modo de creación/edición de flujos puntuales\nFlujo puntual"},
    {32791,
     "Modo de creación/edición de flujo y temperatura externa sobre un lado\nFlujo y temperatura en lado"},
    {32794, "Modo de imposición de temperatura prescrita\nTemperatura prescrita"},
    {32797, "Modo de imposición de temperatura inicial distinta de cero\nTemperatura inicial"},
    {32798, "Modo de imposición de condiciones de frontera por convección / radiación\nConvección/Radiación"},
    {32799, "Edición del problerma, tipo de análisis, generación interna..."},
    {32804, "Redibuja la malla redimensionando la visualización\nRedibujar"},
    {32805, "Selecciona el tipo de material por defecto"},
    {32806, "Opciones de dibujo"},
    {32807, "Cambio de colores"},
    {32808, "Selección de la fuente"},
    {32812, "Renumera elementos, nodos y materiales en la estructura"},
    {32813, "Dibuja una linea horizontal auxiliar\nHorizontal auxiliar"},
    {32814, "Dibuja una linea vertical auxiliar\nVertical auxiliar"},
    {32815, "Dibuja una linea auxiliar\nAuxiliar"},
    {32816, "Dibuja un circulo auxiliar\nCirculo auxiliar"},
    {32817, "Muestra o oculta la barra de herramientas"},
    {32818, "Directorio o carpeta de ejemplos del programa\nDirectorio ejemplos"},
    {32830, "Guarda el dibujo como imagen PNG, SVG o PDF\nExportar imagen"},
    {32832, "Importa una malla de Gmsh con sus materiales y sus contornos\nImportar malla"},
    {32833,
     "Pone una condición de contorno en un contorno o punto de la malla importada\nContornos de la malla"},
    {57344, "TK-Quorl preproceso"},
    {57345, "Para ayuda, pulse F1"},
    {57600, "Crea un problema nuevo\nNuevo"},
    {57601, "Abre un problema existente\nAbrir"},
    {57603, "Guarda el problema en activo\nGuardar"},
    {57604, "Guarda el problema en activo con un nuevo nombre"},
    {57606, "Cambia la impresora y las opciones de impresión."},
    {57607, "Imprime el problema\nImprimir"},
    {57609, "Muestra el problema tal como será impreso\nPresentación preliminar"},
    {57612, "Envía el problema activo por correo electrónico\nEnviar correo"},
    {57616, "Abre este problema"},
    {57617, "Abre este problema"},
    {57618, "Abre este problema"},
    {57619, "Abre este problema"},
    {57664, "Muestra la información del programa, la versión y los derechos de autor\nAcerca de"},
    {57665, "Sale de la aplicación. Pregunta si quiere salvar los problemas"},
    {57666, "Lista de los temas de la ayuda\nÍndice ayuda"},
    {57668, "Instrucciones sobre el uso de la ayuda\nAyuda"},
    {57669, "Ayuda sobre el botón, menú o ventana que se pulse\nAyuda"},
    {59392, "Muestra o oculta la barra de botones"},
    {59393, "Muestra o oculta la línea de estado"},
    {61697, "Imposible abrir documento."},
    {61698, "Imposible guardar documento."},
    {61712, "Introduzca un número entero."},
    {61713, "Introduzca un número."},
    {61714, "Introduzca un número entero entre %1 y %2."},
    {61728, "Formato de archivo no esperado."},
    {61729, "El archivo '%s' no existe."},
    // The help window.
    {61929, "Se ha buscado en:"},
    {61930, "Sin tema para el contexto"},
    {61931, "Páginas encontradas:"},
    {61932, "No se ha encontrado ninguna página."},
    {61933, "Preparando la búsqueda en el texto de las páginas..."},
    {61934, "Palabras que se buscan en el texto de todas las páginas:"},
    {61935, "Escriba el principio de la palabra:"},
    {61936, "Ayuda"},
    {61937, "Contenido"},
    {61938, "Índice"},
    {61939, "Buscar"},
    {61940, "Atrás"},
    {61941, "Adelante"},
    {61942, "Inicio"},
    {61943, "Letra mayor"},
    {61944, "Letra menor"},
    {61951, "No hay ningún archivo de ayuda instalado."},
};
}  // namespace

// Passes the array itself, which has static storage and constant contents, so a view of it stays
// valid until the program ends and there is nothing to release. Texts asked for before this call
// cannot come from this table, so it belongs ahead of the first use of a text. The numbers are not
// unique across the two programs: 32772 is the grid command's prompt here and the zoom command's
// prompt in PostQuorl's table. Installing the other table would therefore still find a text for
// such a number, but the wrong one, with no sign of an error.
void InstallPreQuorlStrings() { platform::SetStringTable(kPreQuorlStrings); }
}  // namespace resources

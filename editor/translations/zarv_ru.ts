<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QCustomAction</name>
    <message>
        <source>Save &amp;Incremental</source>
        <translation>Сохранить с &amp;номером</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Disabl&amp;e Undo/Redo</source>
        <translation>&amp;Выключить отмену</translation>
    </message>
    <message>
        <source>Toggle Undo/Redo (off conserves memory)</source>
        <translation>Включить или выключить отмену (выключенная бережёт память)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Вы&amp;резать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Past&amp;e</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>Pa&amp;ste Special...</source>
        <translation>Специальная в&amp;ставка...</translation>
    </message>
    <message>
        <source>Toggle Select-by-&amp;Handles</source>
        <translation>Выбор за &amp;маркеры</translation>
    </message>
    <message>
        <source>Toggle &amp;2D auto-selection by selection frame</source>
        <translation>Авто&amp;выбор рамкой в 2D</translation>
    </message>
    <message>
        <source>Toggle &amp;3D auto-selection by mouse dragging</source>
        <translation>Автовыбор &amp;перетаскиванием в 3D</translation>
    </message>
    <message>
        <source>Create &amp;Object</source>
        <translation>Создать &amp;объект</translation>
    </message>
    <message>
        <source>&amp;Snap to Grid</source>
        <translation>&amp;Привязка к сетке</translation>
    </message>
    <message>
        <source>Show &amp;Grid</source>
        <translation>Показать &amp;сетку</translation>
    </message>
    <message>
        <source>Show 3&amp;D Grid</source>
        <translation>Показать 3&amp;D-сетку</translation>
    </message>
    <message>
        <source>Load Hull file...</source>
        <translation>Загрузить файл оболочки...</translation>
    </message>
    <message>
        <source>Unload Hull file</source>
        <translation>Выгрузить файл оболочки</translation>
    </message>
    <message>
        <source>Screen &amp;Elements</source>
        <translation>&amp;Элементы экрана</translation>
    </message>
    <message>
        <source>&amp;Color Schemes</source>
        <translation>&amp;Цветовые схемы</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>2D &amp;X/Y</source>
        <translation>2D &amp;сверху (X/Y)</translation>
    </message>
    <message>
        <source>2D &amp;Y/Z</source>
        <translation>2D с&amp;боку (Y/Z)</translation>
    </message>
    <message>
        <source>2D X/&amp;Z</source>
        <translation>2D сп&amp;ереди (X/Z)</translation>
    </message>
    <message>
        <source>3D &amp;Wireframe</source>
        <translation>3D &amp;каркас</translation>
    </message>
    <message>
        <source>3D &amp;Filled Polygons</source>
        <translation>3D &amp;заливка</translation>
    </message>
    <message>
        <source>3D &amp;Textured Polygons</source>
        <translation>3D &amp;текстуры</translation>
    </message>
    <message>
        <source>3D &amp;Shaded Textured Polygons</source>
        <translation>3D текстуры с тен&amp;ями</translation>
    </message>
    <message>
        <source>&amp;Special Textures</source>
        <translation>&amp;Особые текстуры</translation>
    </message>
    <message>
        <source>&amp;Entities</source>
        <translation>&amp;Сущности</translation>
    </message>
    <message>
        <source>Show C&amp;onnections</source>
        <translation>Показать &amp;связи</translation>
    </message>
    <message>
        <source>Show &amp;Models in 2D</source>
        <translation>Показать &amp;модели в 2D</translation>
    </message>
    <message>
        <source>Show S&amp;ky</source>
        <translation>Показать &amp;небо</translation>
    </message>
    <message>
        <source>Show Texture &amp;Animations</source>
        <translation>Показать &amp;анимацию текстур</translation>
    </message>
    <message>
        <source>Show &amp;Nodraw Faces</source>
        <translation>Показать грани &amp;nodraw</translation>
    </message>
    <message>
        <source>Show &amp;Hint Faces</source>
        <translation>Показать грани &amp;hint</translation>
    </message>
    <message>
        <source>Show &amp;Clip Faces</source>
        <translation>Показать грани &amp;clip</translation>
    </message>
    <message>
        <source>Show &amp;Trigger Faces</source>
        <translation>Показать грани &amp;trigger</translation>
    </message>
    <message>
        <source>Show &amp;UV Grid</source>
        <translation>Показать &amp;UV-сетку</translation>
    </message>
    <message>
        <source>Hide &amp;Items</source>
        <translation>Скрыть пре&amp;дметы</translation>
    </message>
    <message>
        <source>Hide &amp;Paths</source>
        <translation>Скрыть п&amp;ути</translation>
    </message>
    <message>
        <source>Hide &amp;Unknown Entities</source>
        <translation>Скрыть &amp;неизвестные сущности</translation>
    </message>
    <message>
        <source>Hide entities not described in Game Data Files</source>
        <translation>Скрыть сущности, которых нет в файлах игровых данных</translation>
    </message>
    <message>
        <source>Hide En&amp;tity Names</source>
        <translation>Скрыть &amp;имена сущностей</translation>
    </message>
    <message>
        <source>Hide C&amp;urves</source>
        <translation>Скрыть кривы&amp;е</translation>
    </message>
    <message>
        <source>Hide &amp;Detail</source>
        <translation>Скрыть дета&amp;ли</translation>
    </message>
    <message>
        <source>&amp;View model...</source>
        <translation>&amp;Просмотр модели...</translation>
    </message>
    <message>
        <source>&amp;Reload model</source>
        <translation>П&amp;ерезагрузить модель</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>С&amp;группировать</translation>
    </message>
    <message>
        <source>&amp;Ungroup</source>
        <translation>&amp;Разгруппировать</translation>
    </message>
    <message>
        <source>Toggle group ignore</source>
        <translation>Игнорировать группы</translation>
    </message>
    <message>
        <source>Make &amp;Detail</source>
        <translation>Сделать &amp;деталью</translation>
    </message>
    <message>
        <source>Make selected brushes detail (set CONTENTS_DETAIL flag)</source>
        <translation>Сделать выбранные браши деталями (флаг CONTENTS_DETAIL)</translation>
    </message>
    <message>
        <source>Make &amp;Structural</source>
        <translation>Сделать &amp;структурным</translation>
    </message>
    <message>
        <source>Make selected brushes structural (clear CONTENTS_DETAIL flag)</source>
        <translation>Сделать выбранные браши структурными (снять флаг CONTENTS_DETAIL)</translation>
    </message>
    <message>
        <source>&amp;Tie to entity</source>
        <translation>&amp;Привязать к сущности</translation>
    </message>
    <message>
        <source>&amp;Connect entities</source>
        <translation>Св&amp;язать сущности</translation>
    </message>
    <message>
        <source>Make second selected entity a target of the first selected entity</source>
        <translation>Сделать вторую выбранную сущность целью первой</translation>
    </message>
    <message>
        <source>Edit e&amp;ffects...</source>
        <translation>Редактировать &amp;эффекты...</translation>
    </message>
    <message>
        <source>Texture &amp;lock (move+rotate)</source>
        <translation>&amp;Фиксация текстуры (сдвиг и поворот)</translation>
    </message>
    <message>
        <source>Texture lock (&amp;scale)</source>
        <translation>Фиксация текстуры (&amp;масштаб)</translation>
    </message>
    <message>
        <source>Texture lock (&amp;UV coordinates)</source>
        <translation>Фиксация текстуры (&amp;UV-координаты)</translation>
    </message>
    <message>
        <source>Toggle texture alignment</source>
        <translation>Выравнивание текстур</translation>
    </message>
    <message>
        <source>Transfor&amp;m...</source>
        <translation>&amp;Преобразовать...</translation>
    </message>
    <message>
        <source>No &amp;morph restrictions</source>
        <translation>Без &amp;ограничений морфинга</translation>
    </message>
    <message>
        <source>Merge c&amp;oplanar faces</source>
        <translation>Объединять &amp;компланарные грани</translation>
    </message>
    <message>
        <source>To &amp;Left</source>
        <translation>В&amp;лево</translation>
    </message>
    <message>
        <source>To &amp;Right</source>
        <translation>В&amp;право</translation>
    </message>
    <message>
        <source>To &amp;Top</source>
        <translation>В&amp;верх</translation>
    </message>
    <message>
        <source>To &amp;Bottom</source>
        <translation>В&amp;низ</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>По &amp;горизонтали</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>По &amp;вертикали</translation>
    </message>
    <message>
        <source>&amp;Anti-clockwise</source>
        <translation>Против &amp;часовой</translation>
    </message>
    <message>
        <source>&amp;Clockwise</source>
        <translation>По &amp;часовой</translation>
    </message>
    <message>
        <source>Toggle C&amp;ordon Tool</source>
        <translation>&amp;Кордон</translation>
    </message>
    <message>
        <source>Don't &amp;select curves</source>
        <translation>Не &amp;выбирать кривые</translation>
    </message>
    <message>
        <source>&amp;Messages</source>
        <translation>Сооб&amp;щения</translation>
    </message>
    <message>
        <source>Web &amp;Resources</source>
        <translation>&amp;Ресурсы</translation>
    </message>
    <message>
        <source>Selection Tool</source>
        <translation>Выбор</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>Лупа</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Entity Tool</source>
        <translation>Сущности</translation>
    </message>
    <message>
        <source>Entity Creation Tool</source>
        <translation>Создание сущностей</translation>
    </message>
    <message>
        <source>Block Tool</source>
        <translation>Блоки</translation>
    </message>
    <message>
        <source>Block Creation Tool</source>
        <translation>Создание блоков</translation>
    </message>
    <message>
        <source>Texture Application</source>
        <translation>Наложение текстур</translation>
    </message>
    <message>
        <source>Texture Application Mode</source>
        <translation>Режим наложения текстур</translation>
    </message>
    <message>
        <source>Apply Current Texture</source>
        <translation>Наложить текущую текстуру</translation>
    </message>
    <message>
        <source>Apply Current Texture to Selection</source>
        <translation>Наложить текущую текстуру на выбранное</translation>
    </message>
    <message>
        <source>Apply Decals</source>
        <translation>Декали</translation>
    </message>
    <message>
        <source>Clipping Tool</source>
        <translation>Отсечение</translation>
    </message>
    <message>
        <source>Vertex Tool</source>
        <translation>Вершины</translation>
    </message>
    <message>
        <source>Vertex Manipulation</source>
        <translation>Правка вершин</translation>
    </message>
    <message>
        <source>Path Tool</source>
        <translation>Пути</translation>
    </message>
    <message>
        <source>Mapf&amp;ile Bar</source>
        <translation>Панель &amp;файла</translation>
    </message>
    <message>
        <source>Mapv&amp;iew Bar</source>
        <translation>Панель &amp;вида</translation>
    </message>
    <message>
        <source>Map&amp;transform Bar</source>
        <translation>Панель &amp;преобразований</translation>
    </message>
    <message>
        <source>Mapo&amp;perations Bar</source>
        <translation>Панель &amp;операций</translation>
    </message>
    <message>
        <source>Map&amp;render Bar</source>
        <translation>Панель &amp;отрисовки</translation>
    </message>
    <message>
        <source>Map&amp;tools Bar</source>
        <translation>Панель &amp;инструментов</translation>
    </message>
    <message>
        <source>&amp;Object Bar</source>
        <translation>Панель &amp;объектов</translation>
    </message>
    <message>
        <source>Te&amp;xture Bar</source>
        <translation>Панель &amp;текстур</translation>
    </message>
    <message>
        <source>&amp;Filter Control</source>
        <translation>&amp;Фильтры</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Строка состояния</translation>
    </message>
    <message>
        <source>&amp;Custom...</source>
        <translation>&amp;Своя...</translation>
    </message>
    <message>
        <source>Open "%1" in web browser</source>
        <translation>Открыть «%1» в браузере</translation>
    </message>
    <message>
        <source>&amp;Read me</source>
        <translation>&amp;Прочти меня</translation>
    </message>
    <message>
        <source>&amp;Benchmarks</source>
        <translation>&amp;Замеры</translation>
    </message>
    <message>
        <source>&amp;Fuzzing notes</source>
        <translation>&amp;Фаззинг</translation>
    </message>
    <message>
        <source>&amp;Sample game</source>
        <translation>&amp;Пример игры</translation>
    </message>
    <message>
        <source>&amp;Plugins folder</source>
        <translation>Папка &amp;модулей</translation>
    </message>
    <message>
        <source>&amp;Translations folder</source>
        <translation>Папка &amp;переводов</translation>
    </message>
    <message>
        <source>Program &amp;folder</source>
        <translation>Папка &amp;программы</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>Create a new map</source>
        <translation>Создать новую карту</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Open an existing map</source>
        <translation>Открыть существующую карту</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Close the active map</source>
        <translation>Закрыть активную карту</translation>
    </message>
    <message>
        <source>Close A&amp;ll</source>
        <translation>Закрыть &amp;все</translation>
    </message>
    <message>
        <source>Close every open map</source>
        <translation>Закрыть все открытые карты</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Со&amp;хранить</translation>
    </message>
    <message>
        <source>Save the active map</source>
        <translation>Сохранить активную карту</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Save the active map under a new name</source>
        <translation>Сохранить активную карту под новым именем</translation>
    </message>
    <message>
        <source>Save the active map under the next numbered name</source>
        <translation>Сохранить активную карту под следующим номером</translation>
    </message>
    <message>
        <source>E&amp;xport Map...</source>
        <translation>&amp;Экспорт карты...</translation>
    </message>
    <message>
        <source>Export the active map in a game format</source>
        <translation>Экспортировать активную карту в формат игры</translation>
    </message>
    <message>
        <source>Export Map &amp;Again</source>
        <translation>Экспорт &amp;ещё раз</translation>
    </message>
    <message>
        <source>Export the active map again to its last export file</source>
        <translation>Снова экспортировать активную карту в последний файл экспорта</translation>
    </message>
    <message>
        <source>R&amp;un...</source>
        <translation>Зап&amp;уск...</translation>
    </message>
    <message>
        <source>Export the map and run the compilers</source>
        <translation>Экспортировать карту и запустить компиляторы</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Выйти из программы, предложив сохранить карты</translation>
    </message>
    <message>
        <source>Undo the last change</source>
        <translation>Отменить последнее изменение</translation>
    </message>
    <message>
        <source>Redo the last undone change</source>
        <translation>Повторить отменённое изменение</translation>
    </message>
    <message>
        <source>Move the selection to the clipboard</source>
        <translation>Перенести выбранное в буфер обмена</translation>
    </message>
    <message>
        <source>Copy the selection to the clipboard</source>
        <translation>Копировать выбранное в буфер обмена</translation>
    </message>
    <message>
        <source>Insert the clipboard's objects</source>
        <translation>Вставить объекты из буфера обмена</translation>
    </message>
    <message>
        <source>Insert the clipboard's objects several times, moved and rotated</source>
        <translation>Вставить объекты из буфера обмена несколько раз со сдвигом и поворотом</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Delete the selected objects</source>
        <translation>Удалить выбранные объекты</translation>
    </message>
    <message>
        <source>Select &amp;Touching</source>
        <translation>Выбрать &amp;касающиеся</translation>
    </message>
    <message>
        <source>Select the objects touching the selected brush</source>
        <translation>Выбрать объекты, которых касается выбранный браш</translation>
    </message>
    <message>
        <source>Select &amp;Inside</source>
        <translation>Выбрать &amp;внутри</translation>
    </message>
    <message>
        <source>Select the objects inside the selected brush</source>
        <translation>Выбрать объекты внутри выбранного браша</translation>
    </message>
    <message>
        <source>Select &amp;Handles</source>
        <translation>Выбрать по &amp;маркерам</translation>
    </message>
    <message>
        <source>Select the objects whose handles lie inside the selected brush</source>
        <translation>Выбрать объекты, маркеры которых лежат внутри выбранного браша</translation>
    </message>
    <message>
        <source>C&amp;lear selection</source>
        <translation>Сн&amp;ять выбор</translation>
    </message>
    <message>
        <source>Deselect everything</source>
        <translation>Снять выбор со всех объектов</translation>
    </message>
    <message>
        <source>&amp;Invert selection</source>
        <translation>&amp;Инвертировать выбор</translation>
    </message>
    <message>
        <source>Select what is not selected and deselect the rest</source>
        <translation>Выбрать невыбранное и снять выбор с остального</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Вы&amp;брать всё</translation>
    </message>
    <message>
        <source>Select every visible object</source>
        <translation>Выбрать все видимые объекты</translation>
    </message>
    <message>
        <source>Select objects only by clicking their handles in 2D views</source>
        <translation>Выбирать объекты в 2D-видах только щелчком по их маркерам</translation>
    </message>
    <message>
        <source>Select the objects inside the selection frame when it is drawn</source>
        <translation>Выбирать объекты внутри рамки выбора, пока она рисуется</translation>
    </message>
    <message>
        <source>Select the objects the mouse passes over in the 3D view while dragging</source>
        <translation>Выбирать объекты, над которыми проходит мышь при перетаскивании в 3D-виде</translation>
    </message>
    <message>
        <source>Create an object of the current kind here</source>
        <translation>Создать здесь объект текущего типа</translation>
    </message>
    <message>
        <source>Pr&amp;operties</source>
        <translation>Сво&amp;йства</translation>
    </message>
    <message>
        <source>Show the properties of the selected objects</source>
        <translation>Показать свойства выбранных объектов</translation>
    </message>
    <message>
        <source>&amp;Delete Nodes</source>
        <translation>&amp;Удалить узлы</translation>
    </message>
    <message>
        <source>Delete the selected path nodes</source>
        <translation>Удалить выбранные узлы пути</translation>
    </message>
    <message>
        <source>&amp;Add Nodes</source>
        <translation>&amp;Добавить узлы</translation>
    </message>
    <message>
        <source>Insert a node after each selected path node</source>
        <translation>Вставить узел после каждого выбранного узла пути</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Свойства...</translation>
    </message>
    <message>
        <source>Edit the selected path node</source>
        <translation>Изменить выбранный узел пути</translation>
    </message>
    <message>
        <source>P&amp;ath Properties...</source>
        <translation>Свойства &amp;пути...</translation>
    </message>
    <message>
        <source>Edit the selected node's path</source>
        <translation>Изменить путь выбранного узла</translation>
    </message>
    <message>
        <source>D&amp;elete Path</source>
        <translation>Уда&amp;лить путь</translation>
    </message>
    <message>
        <source>Delete the selected node's path</source>
        <translation>Удалить путь выбранного узла</translation>
    </message>
    <message>
        <source>&amp;Reverse Path</source>
        <translation>&amp;Развернуть путь</translation>
    </message>
    <message>
        <source>Reverse the direction of the selected path</source>
        <translation>Обратить направление выбранного пути</translation>
    </message>
    <message>
        <source>&amp;Select Path</source>
        <translation>&amp;Выбрать путь</translation>
    </message>
    <message>
        <source>Select every node of the selected path</source>
        <translation>Выбрать все узлы выбранного пути</translation>
    </message>
    <message>
        <source>Spli&amp;t Path</source>
        <translation>Ра&amp;зделить путь</translation>
    </message>
    <message>
        <source>Split the path at the selected node</source>
        <translation>Разделить путь в выбранном узле</translation>
    </message>
    <message>
        <source>&amp;Merge Paths</source>
        <translation>&amp;Объединить пути</translation>
    </message>
    <message>
        <source>Join the two selected paths</source>
        <translation>Соединить два выбранных пути</translation>
    </message>
    <message>
        <source>Convert to &amp;Entities</source>
        <translation>Пр&amp;еобразовать в сущности</translation>
    </message>
    <message>
        <source>Replace the selected path by entities</source>
        <translation>Заменить выбранный путь сущностями</translation>
    </message>
    <message>
        <source>Snap new and moved objects to the grid</source>
        <translation>Привязывать новые и перемещаемые объекты к сетке</translation>
    </message>
    <message>
        <source>Show the grid in the 2D views</source>
        <translation>Показывать сетку в 2D-видах</translation>
    </message>
    <message>
        <source>Show the grid in the 3D views</source>
        <translation>Показывать сетку в 3D-видах</translation>
    </message>
    <message>
        <source>&amp;Smaller Grid</source>
        <translation>Сетка &amp;мельче</translation>
    </message>
    <message>
        <source>Halve the grid size</source>
        <translation>Уменьшить шаг сетки вдвое</translation>
    </message>
    <message>
        <source>&amp;Bigger Grid</source>
        <translation>Сетка &amp;крупнее</translation>
    </message>
    <message>
        <source>Double the grid size</source>
        <translation>Увеличить шаг сетки вдвое</translation>
    </message>
    <message>
        <source>&amp;Load window state</source>
        <translation>&amp;Загрузить состояние окна</translation>
    </message>
    <message>
        <source>Restore the saved map window state</source>
        <translation>Восстановить сохранённое состояние окна карты</translation>
    </message>
    <message>
        <source>Sa&amp;ve window state</source>
        <translation>&amp;Сохранить состояние окна</translation>
    </message>
    <message>
        <source>Save the active map window's state</source>
        <translation>Сохранить состояние активного окна карты</translation>
    </message>
    <message>
        <source>Go to &amp;brush number...</source>
        <translation>Перейти к &amp;брашу...</translation>
    </message>
    <message>
        <source>Select a brush by its entity and brush numbers</source>
        <translation>Выбрать браш по номеру сущности и номеру браша</translation>
    </message>
    <message>
        <source>Go to &amp;coordinates...</source>
        <translation>Перейти к &amp;координатам...</translation>
    </message>
    <message>
        <source>Move the views to a point</source>
        <translation>Перевести виды к точке</translation>
    </message>
    <message>
        <source>Show &amp;information...</source>
        <translation>&amp;Информация...</translation>
    </message>
    <message>
        <source>Show counts of the map's objects</source>
        <translation>Показать число объектов карты</translation>
    </message>
    <message>
        <source>&amp;Entity report...</source>
        <translation>&amp;Отчёт о сущностях...</translation>
    </message>
    <message>
        <source>List the map's entities</source>
        <translation>Перечислить сущности карты</translation>
    </message>
    <message>
        <source>Check for &amp;problems</source>
        <translation>Найти п&amp;роблемы</translation>
    </message>
    <message>
        <source>Check the map for problems</source>
        <translation>Проверить карту на ошибки</translation>
    </message>
    <message>
        <source>&amp;Map properties...</source>
        <translation>Сво&amp;йства карты...</translation>
    </message>
    <message>
        <source>Edit the world entity's properties</source>
        <translation>Изменить свойства сущности мира</translation>
    </message>
    <message>
        <source>&amp;Load Pointfile...</source>
        <translation>&amp;Загрузить файл точек...</translation>
    </message>
    <message>
        <source>Load a leak pointfile</source>
        <translation>Загрузить файл точек утечки</translation>
    </message>
    <message>
        <source>&amp;Unload Pointfile</source>
        <translation>&amp;Выгрузить файл точек</translation>
    </message>
    <message>
        <source>Remove the loaded pointfile</source>
        <translation>Убрать загруженный файл точек</translation>
    </message>
    <message>
        <source>Load Portal file...</source>
        <translation>Загрузить файл порта&amp;лов...</translation>
    </message>
    <message>
        <source>Load a portal file</source>
        <translation>Загрузить файл порталов</translation>
    </message>
    <message>
        <source>Unload Portal file</source>
        <translation>Выгрузить файл пор&amp;талов</translation>
    </message>
    <message>
        <source>Remove the loaded portal file</source>
        <translation>Убрать загруженный файл порталов</translation>
    </message>
    <message>
        <source>Load a hull file</source>
        <translation>Загрузить файл оболочки</translation>
    </message>
    <message>
        <source>Remove the loaded hull file</source>
        <translation>Убрать загруженный файл оболочки</translation>
    </message>
    <message>
        <source>Show the active view from the top</source>
        <translation>Показать активный вид сверху</translation>
    </message>
    <message>
        <source>Show the active view from the side</source>
        <translation>Показать активный вид сбоку</translation>
    </message>
    <message>
        <source>Show the active view from the front</source>
        <translation>Показать активный вид спереди</translation>
    </message>
    <message>
        <source>Show the active view in 3D as wire frames</source>
        <translation>Показать активный вид в 3D каркасом</translation>
    </message>
    <message>
        <source>Show the active view in 3D with filled polygons</source>
        <translation>Показать активный вид в 3D залитыми полигонами</translation>
    </message>
    <message>
        <source>Show the active view in 3D with textures</source>
        <translation>Показать активный вид в 3D с текстурами</translation>
    </message>
    <message>
        <source>Show the active view in 3D with shaded textures</source>
        <translation>Показать активный вид в 3D с текстурами и тенями</translation>
    </message>
    <message>
        <source>&amp;Autosize 4 Views</source>
        <translation>&amp;Выровнять 4 вида</translation>
    </message>
    <message>
        <source>Give the four views equal sizes</source>
        <translation>Сделать четыре вида одного размера</translation>
    </message>
    <message>
        <source>Center &amp;2D Views on Selection</source>
        <translation>Центрировать &amp;2D-виды на выбранном</translation>
    </message>
    <message>
        <source>Centre the 2D views on the selection</source>
        <translation>Центрировать 2D-виды на выбранном</translation>
    </message>
    <message>
        <source>Center &amp;3D Views on Selection</source>
        <translation>Направить &amp;3D-виды на выбранное</translation>
    </message>
    <message>
        <source>Point the 3D views at the selection</source>
        <translation>Направить 3D-виды на выбранное</translation>
    </message>
    <message>
        <source>Draw special textures translucent</source>
        <translation>Рисовать особые текстуры полупрозрачными</translation>
    </message>
    <message>
        <source>Draw entities translucent</source>
        <translation>Рисовать сущности полупрозрачными</translation>
    </message>
    <message>
        <source>Show lines between targeting entities</source>
        <translation>Показывать линии от сущностей к их целям</translation>
    </message>
    <message>
        <source>Draw models in the 2D views</source>
        <translation>Рисовать модели в 2D-видах</translation>
    </message>
    <message>
        <source>Draw the sky in the 3D views</source>
        <translation>Рисовать небо в 3D-видах</translation>
    </message>
    <message>
        <source>Animate textures in the 3D views</source>
        <translation>Анимировать текстуры в 3D-видах</translation>
    </message>
    <message>
        <source>Show faces that the game does not draw</source>
        <translation>Показывать грани, которые игра не рисует</translation>
    </message>
    <message>
        <source>Show hint faces</source>
        <translation>Показывать грани hint</translation>
    </message>
    <message>
        <source>Show clip faces</source>
        <translation>Показывать грани clip</translation>
    </message>
    <message>
        <source>Show trigger faces</source>
        <translation>Показывать грани trigger</translation>
    </message>
    <message>
        <source>Show the texture grid on faces</source>
        <translation>Показывать сетку текстуры на гранях</translation>
    </message>
    <message>
        <source>Hide item entities</source>
        <translation>Скрыть сущности-предметы</translation>
    </message>
    <message>
        <source>Hide paths</source>
        <translation>Скрыть пути</translation>
    </message>
    <message>
        <source>Hide the names of entities</source>
        <translation>Скрыть имена сущностей</translation>
    </message>
    <message>
        <source>Hide curved patches</source>
        <translation>Скрыть кривые патчи</translation>
    </message>
    <message>
        <source>Hide detail brushes</source>
        <translation>Скрыть браши-детали</translation>
    </message>
    <message>
        <source>H&amp;ide Selected Objects</source>
        <translation>Скрыть в&amp;ыбранные объекты</translation>
    </message>
    <message>
        <source>Hide the selected objects</source>
        <translation>Скрыть выбранные объекты</translation>
    </message>
    <message>
        <source>Hide &amp;Unselected Objects</source>
        <translation>Скрыть &amp;остальные объекты</translation>
    </message>
    <message>
        <source>Hide the objects that are not selected</source>
        <translation>Скрыть невыбранные объекты</translation>
    </message>
    <message>
        <source>&amp;Show Hidden Objects</source>
        <translation>&amp;Показать скрытые объекты</translation>
    </message>
    <message>
        <source>Show all visgroups</source>
        <translation>Показать все группы видимости</translation>
    </message>
    <message>
        <source>Open the selected entity's model in the model viewer</source>
        <translation>Открыть модель выбранной сущности в просмотрщике моделей</translation>
    </message>
    <message>
        <source>Load the selected entity's model again</source>
        <translation>Снова загрузить модель выбранной сущности</translation>
    </message>
    <message>
        <source>&amp;Carve</source>
        <translation>Вы&amp;честь</translation>
    </message>
    <message>
        <source>Cut the selected brush out of the brushes it touches</source>
        <translation>Вычесть выбранный браш из брашей, которых он касается</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Объединить</translation>
    </message>
    <message>
        <source>Merge the selected brushes into one</source>
        <translation>Объединить выбранные браши в один</translation>
    </message>
    <message>
        <source>Make &amp;Hollow...</source>
        <translation>Сделать по&amp;лым...</translation>
    </message>
    <message>
        <source>Make the selected brushes into rooms with walls</source>
        <translation>Превратить выбранные браши в комнаты со стенами</translation>
    </message>
    <message>
        <source>Group the selected objects</source>
        <translation>Сгруппировать выбранные объекты</translation>
    </message>
    <message>
        <source>Dissolve the selected groups</source>
        <translation>Распустить выбранные группы</translation>
    </message>
    <message>
        <source>Select objects without their groups</source>
        <translation>Выбирать объекты без их групп</translation>
    </message>
    <message>
        <source>&amp;Tie to entity...</source>
        <translation>Привязать к с&amp;ущности...</translation>
    </message>
    <message>
        <source>Tie the selected brushes to an entity</source>
        <translation>Привязать выбранные браши к сущности</translation>
    </message>
    <message>
        <source>&amp;Move to world</source>
        <translation>Вернуть в м&amp;ир</translation>
    </message>
    <message>
        <source>Move the selected brushes back to the world</source>
        <translation>Вернуть выбранные браши в мир</translation>
    </message>
    <message>
        <source>Te&amp;xture application...</source>
        <translation>Наложение &amp;текстур...</translation>
    </message>
    <message>
        <source>Edit the textures of the selected faces</source>
        <translation>Изменить текстуры выбранных граней</translation>
    </message>
    <message>
        <source>R&amp;eplace textures...</source>
        <translation>&amp;Заменить текстуры...</translation>
    </message>
    <message>
        <source>Replace textures in the map</source>
        <translation>Заменить текстуры на карте</translation>
    </message>
    <message>
        <source>Edit the effect scripts</source>
        <translation>Редактировать скрипты эффектов</translation>
    </message>
    <message>
        <source>Keep textures in place when objects move or rotate</source>
        <translation>Сохранять положение текстур при сдвиге и повороте объектов</translation>
    </message>
    <message>
        <source>Keep textures in place when objects are scaled</source>
        <translation>Сохранять положение текстур при масштабировании объектов</translation>
    </message>
    <message>
        <source>Keep the texture coordinates of patches when they change</source>
        <translation>Сохранять текстурные координаты патчей при их изменении</translation>
    </message>
    <message>
        <source>Align to view</source>
        <translation>Выровнять по виду</translation>
    </message>
    <message>
        <source>Project the texture of the selected faces from the active view</source>
        <translation>Спроецировать текстуру на выбранные грани из активного вида</translation>
    </message>
    <message>
        <source>Align new textures to their faces</source>
        <translation>Выравнивать новые текстуры по их граням</translation>
    </message>
    <message>
        <source>Snap selected to &amp;grid</source>
        <translation>При&amp;вязать выбранное к сетке</translation>
    </message>
    <message>
        <source>Snap the selected objects to the grid (without altering size/relativity)</source>
        <translation>Привязать выбранные объекты к сетке (не меняя размеров и взаимного положения)</translation>
    </message>
    <message>
        <source>Snap selected to grid &amp;individually</source>
        <translation>Привязать к сетке &amp;каждый отдельно</translation>
    </message>
    <message>
        <source>Snap each selected object to the grid individually (without altering size/relativity)</source>
        <translation>Привязать к сетке каждый выбранный объект отдельно (не меняя размеров и взаимного положения)</translation>
    </message>
    <message>
        <source>Move, rotate and scale the selection by numbers</source>
        <translation>Сдвинуть, повернуть и масштабировать выбранное на заданные величины</translation>
    </message>
    <message>
        <source>Let vertex edits make any brush shape</source>
        <translation>Разрешить правке вершин придавать брашу любую форму</translation>
    </message>
    <message>
        <source>Merge coplanar faces after vertex edits</source>
        <translation>Объединять компланарные грани после правки вершин</translation>
    </message>
    <message>
        <source>Align the selected objects to the left</source>
        <translation>Выровнять выбранные объекты по левому краю</translation>
    </message>
    <message>
        <source>Align the selected objects to the right</source>
        <translation>Выровнять выбранные объекты по правому краю</translation>
    </message>
    <message>
        <source>Align the selected objects to the top</source>
        <translation>Выровнять выбранные объекты по верхнему краю</translation>
    </message>
    <message>
        <source>Align the selected objects to the bottom</source>
        <translation>Выровнять выбранные объекты по нижнему краю</translation>
    </message>
    <message>
        <source>Mirror the selection horizontally</source>
        <translation>Отразить выбранное по горизонтали</translation>
    </message>
    <message>
        <source>Mirror the selection vertically</source>
        <translation>Отразить выбранное по вертикали</translation>
    </message>
    <message>
        <source>Rotate the selection anti-clockwise by 90 degrees</source>
        <translation>Повернуть выбранное на 90 градусов против часовой стрелки</translation>
    </message>
    <message>
        <source>Rotate the selection clockwise by 90 degrees</source>
        <translation>Повернуть выбранное на 90 градусов по часовой стрелке</translation>
    </message>
    <message>
        <source>&amp;Weld Vertices</source>
        <translation>&amp;Слить вершины</translation>
    </message>
    <message>
        <source>Weld the selected vertices into one</source>
        <translation>Слить выбранные вершины в одну</translation>
    </message>
    <message>
        <source>&amp;Scale Vertices</source>
        <translation>&amp;Масштабировать вершины</translation>
    </message>
    <message>
        <source>Scale the selected vertices</source>
        <translation>Масштабировать выбранные вершины</translation>
    </message>
    <message>
        <source>Split &amp;Face</source>
        <translation>Разделить &amp;грань</translation>
    </message>
    <message>
        <source>Split a face between two selected vertices</source>
        <translation>Разделить грань между двумя выбранными вершинами</translation>
    </message>
    <message>
        <source>&amp;Triangulate</source>
        <translation>&amp;Триангулировать</translation>
    </message>
    <message>
        <source>Split the selected faces into triangles</source>
        <translation>Разбить выбранные грани на треугольники</translation>
    </message>
    <message>
        <source>Snap &amp;by Vertex</source>
        <translation>Привязать &amp;вершины к сетке</translation>
    </message>
    <message>
        <source>Snap the selected vertices to the grid</source>
        <translation>Привязать выбранные вершины к сетке</translation>
    </message>
    <message>
        <source>&amp;Clear Selection</source>
        <translation>Сн&amp;ять выбор</translation>
    </message>
    <message>
        <source>Deselect the vertices</source>
        <translation>Снять выбор с вершин</translation>
    </message>
    <message>
        <source>Limit the export and the views to the cordon</source>
        <translation>Ограничить экспорт и виды кордоном</translation>
    </message>
    <message>
        <source>Edit Cordon &amp;Bounds</source>
        <translation>&amp;Границы кордона</translation>
    </message>
    <message>
        <source>Edit the cordon bounds</source>
        <translation>Изменить границы кордона</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>Настро&amp;йки...</translation>
    </message>
    <message>
        <source>Change the program's preferences</source>
        <translation>Изменить настройки программы</translation>
    </message>
    <message>
        <source>&amp;Invert Matrix</source>
        <translation>&amp;Обратить матрицу</translation>
    </message>
    <message>
        <source>Reverse the control rows of the selected patches</source>
        <translation>Обратить порядок контрольных строк выбранных патчей</translation>
    </message>
    <message>
        <source>&amp;Transpose Matrix</source>
        <translation>&amp;Транспонировать матрицу</translation>
    </message>
    <message>
        <source>Swap the rows and columns of the selected patches</source>
        <translation>Поменять местами строки и столбцы выбранных патчей</translation>
    </message>
    <message>
        <source>Ran&amp;domize Matrix...</source>
        <translation>Случайно &amp;сдвинуть точки...</translation>
    </message>
    <message>
        <source>Move the control points of the selected patches by random amounts</source>
        <translation>Сдвинуть контрольные точки выбранных патчей на случайные величины</translation>
    </message>
    <message>
        <source>&amp;Prepend Rows</source>
        <translation>&amp;Строки в начало</translation>
    </message>
    <message>
        <source>Add control rows at the start</source>
        <translation>Добавить контрольные строки в начало</translation>
    </message>
    <message>
        <source>&amp;Append Rows</source>
        <translation>Строки в &amp;конец</translation>
    </message>
    <message>
        <source>Add control rows at the end</source>
        <translation>Добавить контрольные строки в конец</translation>
    </message>
    <message>
        <source>&amp;Prepend Columns</source>
        <translation>С&amp;толбцы в начало</translation>
    </message>
    <message>
        <source>Add control columns at the start</source>
        <translation>Добавить контрольные столбцы в начало</translation>
    </message>
    <message>
        <source>&amp;Append Columns</source>
        <translation>Столбцы в к&amp;онец</translation>
    </message>
    <message>
        <source>Add control columns at the end</source>
        <translation>Добавить контрольные столбцы в конец</translation>
    </message>
    <message>
        <source>Remove &amp;First Rows</source>
        <translation>Первые &amp;строки</translation>
    </message>
    <message>
        <source>Remove the first control rows</source>
        <translation>Удалить первые контрольные строки</translation>
    </message>
    <message>
        <source>Remove &amp;Last Rows</source>
        <translation>Последние ст&amp;роки</translation>
    </message>
    <message>
        <source>Remove the last control rows</source>
        <translation>Удалить последние контрольные строки</translation>
    </message>
    <message>
        <source>Remove &amp;First Columns</source>
        <translation>Первые с&amp;толбцы</translation>
    </message>
    <message>
        <source>Remove the first control columns</source>
        <translation>Удалить первые контрольные столбцы</translation>
    </message>
    <message>
        <source>Remove &amp;Last Columns</source>
        <translation>Последние столб&amp;цы</translation>
    </message>
    <message>
        <source>Remove the last control columns</source>
        <translation>Удалить последние контрольные столбцы</translation>
    </message>
    <message>
        <source>&amp;Rows</source>
        <translation>&amp;Строки</translation>
    </message>
    <message>
        <source>Space the control rows evenly</source>
        <translation>Равномерно распределить контрольные строки</translation>
    </message>
    <message>
        <source>&amp;Columns</source>
        <translation>С&amp;толбцы</translation>
    </message>
    <message>
        <source>Space the control columns evenly</source>
        <translation>Равномерно распределить контрольные столбцы</translation>
    </message>
    <message>
        <source>Leave curved patches out of selections</source>
        <translation>Не включать кривые патчи в выбор</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Новое окно</translation>
    </message>
    <message>
        <source>Open another window on the active map</source>
        <translation>Открыть ещё одно окно активной карты</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Каскадом</translation>
    </message>
    <message>
        <source>Arrange the map windows overlapping</source>
        <translation>Расположить окна карт каскадом</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Мозаикой</translation>
    </message>
    <message>
        <source>Arrange the map windows side by side</source>
        <translation>Расположить окна карт рядом</translation>
    </message>
    <message>
        <source>N&amp;ext Window</source>
        <translation>&amp;Следующее окно</translation>
    </message>
    <message>
        <source>Activate the next map window</source>
        <translation>Перейти к следующему окну карты</translation>
    </message>
    <message>
        <source>&amp;Previous Window</source>
        <translation>&amp;Предыдущее окно</translation>
    </message>
    <message>
        <source>Activate the previous map window</source>
        <translation>Перейти к предыдущему окну карты</translation>
    </message>
    <message>
        <source>Show the message console</source>
        <translation>Показать консоль сообщений</translation>
    </message>
    <message>
        <source>Ex&amp;port Messages...</source>
        <translation>&amp;Экспорт сообщений...</translation>
    </message>
    <message>
        <source>Save the console's messages to a text file</source>
        <translation>Сохранить сообщения консоли в текстовый файл</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Содержание</translation>
    </message>
    <message>
        <source>Open the manual</source>
        <translation>Открыть руководство</translation>
    </message>
    <message>
        <source>Open the project's pages and folders</source>
        <translation>Открыть страницы и папки проекта</translation>
    </message>
    <message>
        <source>&amp;Command List...</source>
        <translation>Список &amp;команд...</translation>
    </message>
    <message>
        <source>List every command with its keys</source>
        <translation>Перечислить все команды с их клавишами</translation>
    </message>
    <message>
        <source>Check for &amp;Updates</source>
        <translation>Проверить &amp;обновления</translation>
    </message>
    <message>
        <source>Look for a newer version</source>
        <translation>Поискать новую версию</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>О про&amp;грамме...</translation>
    </message>
    <message>
        <source>Show the program's version</source>
        <translation>Показать версию программы</translation>
    </message>
</context>
<context>
    <name>QMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Карта</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Инструменты</translation>
    </message>
    <message>
        <source>&amp;Curve</source>
        <translation>К&amp;ривые</translation>
    </message>
    <message>
        <source>Pl&amp;ugins</source>
        <translation>&amp;Модули</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Окно</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Active &amp;Layout</source>
        <translation>Активная &amp;раскладка</translation>
    </message>
    <message>
        <source>&amp;Transparency</source>
        <translation>Про&amp;зрачность</translation>
    </message>
    <message>
        <source>S&amp;how Elements</source>
        <translation>По&amp;каз элементов</translation>
    </message>
    <message>
        <source>&amp;Tie to entity</source>
        <translation>&amp;Привязать к сущности</translation>
    </message>
    <message>
        <source>&amp;Align objects</source>
        <translation>Выровнять о&amp;бъекты</translation>
    </message>
    <message>
        <source>&amp;Flip objects</source>
        <translation>Отр&amp;азить объекты</translation>
    </message>
    <message>
        <source>&amp;Rotate objects</source>
        <translation>Пове&amp;рнуть объекты</translation>
    </message>
    <message>
        <source>Screen &amp;Elements</source>
        <translation>&amp;Элементы экрана</translation>
    </message>
    <message>
        <source>&amp;Color Schemes</source>
        <translation>&amp;Цветовые схемы</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>Web &amp;Resources</source>
        <translation>&amp;Ресурсы</translation>
    </message>
    <message>
        <source>&amp;Grid Settings</source>
        <translation>&amp;Шаг сетки</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Re-disperse</source>
        <translation>&amp;Перераспределить</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Отменить %1</translation>
    </message>
    <message>
        <source>Can't undo</source>
        <translation>Нечего отменять</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Повторить %1</translation>
    </message>
    <message>
        <source>Can't redo</source>
        <translation>Нечего повторять</translation>
    </message>
    <message>
        <source>Disabl&amp;e Undo/Redo</source>
        <translation>&amp;Выключить отмену</translation>
    </message>
    <message>
        <source>Enabl&amp;e Undo/Redo</source>
        <translation>&amp;Включить отмену</translation>
    </message>
    <message>
        <source>Snap: %1 Grid: %2</source>
        <translation>Привязка: %1 Сетка: %2</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл</translation>
    </message>
    <message>
        <source>For Help, press F1</source>
        <translation>Для справки нажмите F1</translation>
    </message>
    <message>
        <source>Failed to read: %1
%2</source>
        <translation>Не удалось прочитать: %1
%2</translation>
    </message>
    <message>
        <source>The layout data is damaged or incomplete.</source>
        <translation>Данные раскладки повреждены или неполны.</translation>
    </message>
    <message>
        <source>You have the most recent version of %1 installed.</source>
        <translation>У вас установлена последняя версия %1.</translation>
    </message>
    <message>
        <source>More than one path selected!</source>
        <translation>Выбрано больше одного пути!</translation>
    </message>
    <message>
        <source>Create &amp;Object</source>
        <translation>Создать &amp;объект</translation>
    </message>
    <message>
        <source>Create %1</source>
        <translation>Создать %1</translation>
    </message>
    <message>
        <source>&amp;Tie to entity</source>
        <translation>&amp;Привязать к сущности</translation>
    </message>
    <message>
        <source>&amp;Tie to %1</source>
        <translation>&amp;Привязать к %1</translation>
    </message>
    <message>
        <source>Not a coordinate: &quot;%1&quot;</source>
        <translation>Не координата: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>There are no eligible selected patches.</source>
        <translation>Среди выделенного нет подходящих патчей.</translation>
    </message>
    <message>
        <source>You must select some objects before you can
transform them.</source>
        <translation>Чтобы преобразовать объекты,
сначала выделите их.</translation>
    </message>
    <message>
        <source>Command List</source>
        <translation>Список команд</translation>
    </message>
    <message>
        <source>Cannot paste %1 copies: the map has room for %2 more objects.</source>
        <translation>Нельзя вставить %1 копий: в карте есть место ещё для %2 объектов.</translation>
    </message>
</context>
<context>
    <name>QCustomAngleBox</name>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>(diff)</source>
        <translation>(разные)</translation>
    </message>
</context>
<context>
    <name>cGotoBrushDialog</name>
    <message>
        <source>Go to brush</source>
        <translation>Перейти к брашу</translation>
    </message>
    <message>
        <source>&amp;Entity #:</source>
        <translation>&amp;Объект №:</translation>
    </message>
    <message>
        <source>&amp;Brush #:</source>
        <translation>&amp;Браш №:</translation>
    </message>
    <message>
        <source>Search &amp;visible brushes only</source>
        <translation>Искать только &amp;видимые браши</translation>
    </message>
</context>
<context>
    <name>cGotoCoordsDialog</name>
    <message>
        <source>Go to coordinates</source>
        <translation>Перейти к координатам</translation>
    </message>
    <message>
        <source>&amp;Coordinates to go to (x y z), ex: 200 -4096 1154</source>
        <translation>&amp;Координаты (x y z), напр.: 200 -4096 1154</translation>
    </message>
    <message>
        <source>0 0 0</source>
        <translation>0 0 0</translation>
    </message>
</context>
<context>
    <name>cTransformDialog</name>
    <message>
        <source>Transformation</source>
        <translation>Преобразование</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>&amp;Rotate</source>
        <translation>&amp;Повернуть</translation>
    </message>
    <message>
        <source>&amp;Scale</source>
        <translation>&amp;Масштаб</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>С&amp;двинуть</translation>
    </message>
    <message>
        <source>Values:</source>
        <translation>Значения:</translation>
    </message>
    <message>
        <source>&amp;X:</source>
        <translation>&amp;X:</translation>
    </message>
    <message>
        <source>&amp;Y:</source>
        <translation>&amp;Y:</translation>
    </message>
    <message>
        <source>&amp;Z:</source>
        <translation>&amp;Z:</translation>
    </message>
</context>
<context>
    <name>cRandomPatchDialog</name>
    <message>
        <source>Randomize Matrix</source>
        <translation>Случайная матрица</translation>
    </message>
    <message>
        <source>Random Axes</source>
        <translation>Случайные оси</translation>
    </message>
    <message>
        <source>&amp;Fixed:</source>
        <translation>&amp;Заданные:</translation>
    </message>
    <message>
        <source>&amp;X</source>
        <translation>&amp;X</translation>
    </message>
    <message>
        <source>&amp;Y</source>
        <translation>&amp;Y</translation>
    </message>
    <message>
        <source>&amp;Z</source>
        <translation>&amp;Z</translation>
    </message>
    <message>
        <source>&amp;Normals</source>
        <translation>&amp;Нормали</translation>
    </message>
    <message>
        <source>Random Mode</source>
        <translation>Распределение</translation>
    </message>
    <message>
        <source>&amp;Gaussian</source>
        <translation>&amp;Гауссово</translation>
    </message>
    <message>
        <source>&amp;Uniform</source>
        <translation>&amp;Равномерное</translation>
    </message>
    <message>
        <source>Lock Control Points</source>
        <translation>Закрепить точки</translation>
    </message>
    <message>
        <source>Lock &amp;Exterior Points</source>
        <translation>Закрепить &amp;внешние точки</translation>
    </message>
    <message>
        <source>Lock &amp;Border Points</source>
        <translation>Закрепить &amp;края</translation>
    </message>
    <message>
        <source>Lock &amp;Interior Points</source>
        <translation>Закрепить в&amp;нутренние точки</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>&amp;Offset:</source>
        <translation>&amp;Смещение:</translation>
    </message>
    <message>
        <source>&amp;Round coordinates</source>
        <translation>&amp;Округлять координаты</translation>
    </message>
</context>
<context>
    <name>cScaleVertexDialog</name>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>&amp;Scale vertices:</source>
        <translation>&amp;Масштаб вершин:</translation>
    </message>
    <message>
        <source>Lock coordinates:</source>
        <translation>Закрепить координаты:</translation>
    </message>
    <message>
        <source>&amp;X</source>
        <translation>&amp;X</translation>
    </message>
    <message>
        <source>&amp;Y</source>
        <translation>&amp;Y</translation>
    </message>
    <message>
        <source>&amp;Z</source>
        <translation>&amp;Z</translation>
    </message>
</context>
<context>
    <name>cArchDialog</name>
    <message>
        <source>Arch Properties</source>
        <translation>Параметры арки</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Hide gri&amp;d</source>
        <translation>Скрыть се&amp;тку</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Wall &amp;width:</source>
        <translation>&amp;Толщина стены:</translation>
    </message>
    <message>
        <source>Number of &amp;sides:</source>
        <translation>Число &amp;сторон:</translation>
    </message>
    <message>
        <source>&amp;Arc:</source>
        <translation>&amp;Дуга:</translation>
    </message>
    <message>
        <source>S&amp;tart angle:</source>
        <translation>&amp;Начальный угол:</translation>
    </message>
    <message>
        <source>Add &amp;height:</source>
        <translation>Добавить &amp;высоту:</translation>
    </message>
    <message>
        <source>&amp;Circle</source>
        <translation>&amp;Круг</translation>
    </message>
    <message>
        <source>&amp;Group parts</source>
        <translation>&amp;Группировать части</translation>
    </message>
    <message>
        <source>&amp;Smooth slope</source>
        <translation>&amp;Плавный подъём</translation>
    </message>
    <message>
        <source>&amp;Triangulate</source>
        <translation>Т&amp;реугольники</translation>
    </message>
    <message>
        <source>&amp;Fit selection</source>
        <translation>&amp;Вписать в выделение</translation>
    </message>
</context>
<context>
    <name>cPasteSpecialDialog</name>
    <message>
        <source>Paste Special</source>
        <translation>Специальная вставка</translation>
    </message>
    <message>
        <source>Paste Options</source>
        <translation>Параметры вставки</translation>
    </message>
    <message>
        <source>&amp;Number of copies to paste:</source>
        <translation>&amp;Число копий:</translation>
    </message>
    <message>
        <source>Start at &amp;center of original</source>
        <translation>Начать от &amp;центра оригинала</translation>
    </message>
    <message>
        <source>&amp;Keep internal connections</source>
        <translation>&amp;Сохранять внутренние связи</translation>
    </message>
    <message>
        <source>&amp;Group copies</source>
        <translation>С&amp;группировать копии</translation>
    </message>
    <message>
        <source>Offset (accumulative):</source>
        <translation>Смещение (накопительное):</translation>
    </message>
    <message>
        <source>Rotation (accumulative):</source>
        <translation>Поворот (накопительный):</translation>
    </message>
    <message>
        <source>&amp;X:</source>
        <translation>&amp;X:</translation>
    </message>
    <message>
        <source>&amp;Y:</source>
        <translation>&amp;Y:</translation>
    </message>
    <message>
        <source>&amp;Z:</source>
        <translation>&amp;Z:</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
</context>
<context>
    <name>cDefaultRoomDialog</name>
    <message>
        <source>Default Room Properties</source>
        <translation>Свойства начальной комнаты</translation>
    </message>
    <message>
        <source>Room Size</source>
        <translation>Размер комнаты</translation>
    </message>
    <message>
        <source>Textures</source>
        <translation>Текстуры</translation>
    </message>
    <message>
        <source>&amp;X:</source>
        <translation>&amp;X:</translation>
    </message>
    <message>
        <source>&amp;Y:</source>
        <translation>&amp;Y:</translation>
    </message>
    <message>
        <source>&amp;Z:</source>
        <translation>&amp;Z:</translation>
    </message>
    <message>
        <source>&amp;Wall:</source>
        <translation>&amp;Стены:</translation>
    </message>
    <message>
        <source>&amp;Ceiling:</source>
        <translation>&amp;Потолок:</translation>
    </message>
    <message>
        <source>&amp;Floor:</source>
        <translation>П&amp;ол:</translation>
    </message>
    <message>
        <source>Apply NULL to backfaces</source>
        <translation>Наложить NULL на обратные грани</translation>
    </message>
    <message>
        <source>&amp;Don't show this dialog again</source>
        <translation>&amp;Больше не показывать это окно</translation>
    </message>
    <message>
        <source>You have chosen not to display the dialog later upon creation of a new map. To invoke it again, click the &quot;New&quot; button (or a corresponding menu item) holding the SHIFT key.</source>
        <translation>Вы решили больше не показывать это окно при создании новой карты. Чтобы вызвать его снова, нажмите кнопку &quot;Создать&quot; (или соответствующий пункт меню), удерживая клавишу SHIFT.</translation>
    </message>
</context>
<context>
    <name>LOCAL</name>
    <message>
        <source>English</source>
        <translation>Русский</translation>
    </message>
</context>
<context>
    <name>cObjectPropertiesDialog</name>
    <message>
        <source>Object Properties</source>
        <translation>Свойства объекта</translation>
    </message>
    <message>
        <source>&amp;Class Info</source>
        <translation>&amp;Класс</translation>
    </message>
    <message>
        <source>&amp;Flags</source>
        <translation>&amp;Флаги</translation>
    </message>
    <message>
        <source>&amp;VisGroup</source>
        <translation>&amp;Группы</translation>
    </message>
    <message>
        <source>No properties available</source>
        <translation>Нет доступных свойств</translation>
    </message>
    <message>
        <source>Class:</source>
        <translation>Класс:</translation>
    </message>
    <message>
        <source>&amp;SmartEdit</source>
        <translation>&amp;Умная правка</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Attributes:</source>
        <translation>Атрибуты:</translation>
    </message>
    <message>
        <source>Given more than once: the table shows the first value; what the game acts on differs among these entities.</source>
        <translation>Задан больше одного раза: в таблице первое значение; что из этого берёт игра, у этих сущностей по-разному.</translation>
    </message>
    <message>
        <source>Given more than once: the table shows the first value, the one the game acts on for this class; the compiler, where it reads the key, takes the last.</source>
        <translation>Задан больше одного раза: в таблице первое значение, его и берёт игра для этого класса; компилятор, где он читает ключ, берёт последнее.</translation>
    </message>
    <message>
        <source>Given more than once: the table shows the first value; the game acts on the last for this class, as the compiler does where it reads the key.</source>
        <translation>Задан больше одного раза: в таблице первое значение; игра для этого класса берёт последнее, как и компилятор, где он читает ключ.</translation>
    </message>
    <message>
        <source>Given more than once: the table shows the first value; all are kept.</source>
        <translation>Задан больше одного раза: в таблице первое значение; все значения сохраняются.</translation>
    </message>
    <message>
        <source>The map cannot be played: the last is not the class &quot;%1&quot;.</source>
        <translation>В эту карту нельзя будет сыграть: последнее значение — не класс &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The last is &quot;%1&quot;.</source>
        <translation>Последнее: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Keyvalues:</source>
        <translation>Ключи и значения:</translation>
    </message>
    <message>
        <source>&amp;Key:</source>
        <translation>&amp;Ключ:</translation>
    </message>
    <message>
        <source>&amp;Value:</source>
        <translation>&amp;Значение:</translation>
    </message>
    <message>
        <source>&amp;add</source>
        <translation>&amp;добавить</translation>
    </message>
    <message>
        <source>&amp;delete</source>
        <translation>&amp;удалить</translation>
    </message>
    <message>
        <source>c&amp;opy</source>
        <translation>&amp;копировать</translation>
    </message>
    <message>
        <source>pas&amp;te</source>
        <translation>&amp;вставить</translation>
    </message>
    <message>
        <source>Member of group:</source>
        <translation>Входит в группу:</translation>
    </message>
    <message>
        <source>&amp;Edit groups...</source>
        <translation>&amp;Изменить группы...</translation>
    </message>
    <message>
        <source>&amp;Pick color</source>
        <translation>&amp;Выбрать цвет</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Слушать</translation>
    </message>
    <message>
        <source>&amp;Yaw</source>
        <translation>&amp;Рыскание</translation>
    </message>
</context>
<context>
    <name>cNewKeyvalueDialog</name>
    <message>
        <source>New keyvalue</source>
        <translation>Новый ключ</translation>
    </message>
</context>
<context>
    <name>cMapCheckDialog</name>
    <message>
        <source>Check map for problems</source>
        <translation>Проверка карты на ошибки</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Ошибки</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>&amp;Go to error</source>
        <translation>&amp;Перейти к ошибке</translation>
    </message>
    <message>
        <source>&amp;Fix</source>
        <translation>&amp;Исправить</translation>
    </message>
    <message>
        <source>Fix all (of &amp;type)</source>
        <translation>Исправить все (этого &amp;типа)</translation>
    </message>
    <message>
        <source>Fix &amp;all errors</source>
        <translation>Исправить &amp;все ошибки</translation>
    </message>
    <message>
        <source>Can't fix</source>
        <translation>Нельзя исправить</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Исправлено</translation>
    </message>
    <message>
        <source> [can't fix]</source>
        <translation> [нельзя исправить]</translation>
    </message>
    <message>
        <source> [fixed]</source>
        <translation> [исправлено]</translation>
    </message>
    <message>
        <source>There is no %1</source>
        <translation>Нет %1</translation>
    </message>
    <message>
        <source>Unmatched 'target' field ('%1')</source>
        <translation>Поле 'target' без пары ('%1')</translation>
    </message>
    <message>
        <source>Entity ('%1') contains duplicate keyvalues</source>
        <translation>Объект ('%1') содержит повторяющиеся ключи</translation>
    </message>
    <message>
        <source>Entity ('%1') contains double qoutes in keyvalues</source>
        <translation>Объект ('%1') содержит двойные кавычки в ключах</translation>
    </message>
    <message>
        <source>Bad 'targetname' field ('%1')</source>
        <translation>Неверное поле 'targetname' ('%1')</translation>
    </message>
    <message>
        <source>Invalid texture ('%1')</source>
        <translation>Неверная текстура ('%1')</translation>
    </message>
    <message>
        <source>Texture axis perpendicular to face</source>
        <translation>Ось текстуры перпендикулярна грани</translation>
    </message>
    <message>
        <source>Solid entity ('%1') is empty</source>
        <translation>Объект-тело ('%1') пуст</translation>
    </message>
    <message>
        <source>Solid with no faces</source>
        <translation>Тело без граней</translation>
    </message>
    <message>
        <source>Invalid solid structure (%1)</source>
        <translation>Неверная структура тела (%1)</translation>
    </message>
    <message>
        <source>Invalid solid contents</source>
        <translation>Неверное содержимое тела</translation>
    </message>
    <message>
        <source>There is no player start in the map. To add one, select the Entity Tool, drag the crosshairs to the position you want the player to start at, and press ENTER. Fixing the error creates a new player start entity at world's origin (0,0,0).</source>
        <translation>На карте нет точки старта игрока. Чтобы добавить её, выберите инструмент объектов, перетащите перекрестие туда, где игрок должен появиться, и нажмите ENTER. Исправление создаёт точку старта в начале координат (0,0,0).</translation>
    </message>
    <message>
        <source>This entity has a 'target' value that isn't matched by a 'targetname' value in another entity. To fix the problem, go to the entity, open Object Properties and select a proper target name from a drop-down combo.</source>
        <translation>Значение 'target' этого объекта не совпадает ни с одним значением 'targetname' других объектов. Чтобы исправить ошибку, перейдите к объекту, откройте свойства объекта и выберите нужное имя цели из списка.</translation>
    </message>
    <message>
        <source>The entity gives a key more than once (keys are compared without case). Fixing the error keeps the first pair of the key and removes the later ones.</source>
        <translation>Объект задаёт ключ больше одного раза (ключи сравниваются без учёта регистра). Исправление оставляет первую пару ключа и удаляет последующие.</translation>
    </message>
    <message>
        <source>The first and the last value of '%1' are alike, &quot;%2&quot;: fixing it changes no value the game or the compiler takes.</source>
        <translation>Первое и последнее значения '%1' совпадают, &quot;%2&quot;: исправление не меняет значения, которые берут игра и компилятор.</translation>
    </message>
    <message>
        <source>For a &apos;%4&apos; the game acts on the first value of &apos;%1&apos;, &quot;%2&quot;, which the fix keeps: what the game acts on stays. The compiler, where it reads the key, takes the last, &quot;%3&quot;, and after the fix the first.</source>
        <translation>Для &apos;%4&apos; игра берёт первое значение &apos;%1&apos;, &quot;%2&quot;, и исправление его оставляет: то, что берёт игра, не меняется. Компилятор, где он читает ключ, берёт последнее, &quot;%3&quot;, а после исправления — первое.</translation>
    </message>
    <message>
        <source>This map cannot be played: for a &apos;%4&apos; the last value of &apos;%1&apos;, &quot;%3&quot;, is not &quot;%4&quot;. The fix keeps the first, &quot;%2&quot;, the world&apos;s own class.</source>
        <translation>В эту карту нельзя сыграть: для &apos;%4&apos; последнее значение &apos;%1&apos;, &quot;%3&quot;, — не &quot;%4&quot;. Исправление оставляет первое, &quot;%2&quot;, собственный класс мира.</translation>
    </message>
    <message>
        <source>For a &apos;%4&apos; the game acts on the last value of &apos;%1&apos;, &quot;%3&quot;. The fix keeps the first, &quot;%2&quot;, and so changes what the game acts on from &quot;%3&quot; to &quot;%2&quot;.</source>
        <translation>Для &apos;%4&apos; игра берёт последнее значение &apos;%1&apos;, &quot;%3&quot;. Исправление оставляет первое, &quot;%2&quot;, и так меняет то, что берёт игра, с &quot;%3&quot; на &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The fix keeps the first value of &apos;%1&apos;, &quot;%2&quot;, and removes the later ones; the last is &quot;%3&quot;.</source>
        <translation>Исправление оставляет первое значение &apos;%1&apos;, &quot;%2&quot;, и удаляет последующие; последнее — &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>The entity contains double quotes (") in its keyvalues. This will probably cause errors when parsing text format such as *.map, by the editor or compile tools. Fixing the error replaces forbidden double quotes with single quotes (').</source>
        <translation>Объект содержит двойные кавычки (") в ключах. Это, вероятно, вызовет ошибки при чтении текстовых форматов, таких как *.map, редактором или компиляторами. Исправление заменяет запрещённые двойные кавычки одинарными (').</translation>
    </message>
    <message>
        <source>This entity has a 'targetname' value that contains starting character reserved as "use prefix". Fixing the error removes the characters that could be referred to as such prefixes.</source>
        <translation>Значение 'targetname' этого объекта начинается с символа, зарезервированного как "префикс использования". Исправление удаляет символы, которые могут считаться такими префиксами.</translation>
    </message>
    <message>
        <source>The solid is using an invalid (missing) texture. This error usually occurs when some texture packages used on the map were not added to the current game configuration. Fixing the error replaces the texture with currently selected texture (but only with a valid one).</source>
        <translation>Тело использует неверную (отсутствующую) текстуру. Обычно так бывает, когда пакеты текстур карты не добавлены в текущую игровую конфигурацию. Исправление заменяет текстуру текущей выбранной (только если она верна).</translation>
    </message>
    <message>
        <source>The face has a texture axis that is perpendicular to the face, probably caused by rotating an object with texture locking disabled. This could also indicate an invalid face caused by vertex manipulation.</source>
        <translation>Ось текстуры грани перпендикулярна грани; вероятно, объект поворачивали с выключенной фиксацией текстур. Это также может означать неверную грань после правки вершин.</translation>
    </message>
    <message>
        <source>This solid entity contains no solids. Fixing the error deletes the entity.</source>
        <translation>Этот объект-тело не содержит тел. Исправление удаляет объект.</translation>
    </message>
    <message>
        <source>This solid contains no faces. Fixing the error deletes the solid.</source>
        <translation>Это тело не содержит граней. Исправление удаляет тело.</translation>
    </message>
    <message>
        <source>The solid has invalid structure, probably as a result of vertex manipulation.</source>
        <translation>Тело имеет неверную структуру, вероятно, после правки вершин.</translation>
    </message>
    <message>
        <source>The faces in the solid have different content types, which may result in 'Mixed face contents' compiler error. Fixing the error assigns the contents of the first face to all faces of the solid.</source>
        <translation>Грани тела имеют разное содержимое, что может вызвать ошибку компилятора 'Mixed face contents'. Исправление даёт всем граням тела содержимое первой грани.</translation>
    </message>
    <message>
        <source>bad face count</source>
        <translation>неверное число граней</translation>
    </message>
    <message>
        <source>face with %1 vertices</source>
        <translation>грань с %1 вершинами</translation>
    </message>
    <message>
        <source>point off the face plane</source>
        <translation>точка вне плоскости грани</translation>
    </message>
    <message>
        <source>tiny edge</source>
        <translation>крошечное ребро</translation>
    </message>
    <message>
        <source>face is not planar</source>
        <translation>грань не плоская</translation>
    </message>
    <message>
        <source>brush has coplanar planes</source>
        <translation>у тела есть совпадающие плоскости</translation>
    </message>
    <message>
        <source>brush is not convex</source>
        <translation>тело не выпуклое</translation>
    </message>
</context>
<context>
    <name>cFacePropertiesDialog</name>
    <message>
        <source>Surface Properties</source>
        <translation>Свойства поверхности</translation>
    </message>
    <message>
        <source>&amp;Face</source>
        <translation>&amp;Грань</translation>
    </message>
    <message>
        <source>&amp;Patch</source>
        <translation>&amp;Патч</translation>
    </message>
    <message>
        <source>&amp;Overlay</source>
        <translation>&amp;Оверлей</translation>
    </message>
    <message>
        <source>Current &amp;texture:</source>
        <translation>Текущая &amp;текстура:</translation>
    </message>
    <message>
        <source>Texture &amp;group:</source>
        <translation>&amp;Группа текстур:</translation>
    </message>
    <message>
        <source>Bro&amp;wse...</source>
        <translation>О&amp;бзор...</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Заменить...</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>Hide &amp;mask</source>
        <translation>Скрыть &amp;маску</translation>
    </message>
    <message>
        <source>Treat as &amp;one</source>
        <translation>Как &amp;одно целое</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Масштаб:</translation>
    </message>
    <message>
        <source>Shift:</source>
        <translation>Сдвиг:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Поворот:</translation>
    </message>
    <message>
        <source>&amp;Rotation:</source>
        <translation>&amp;Поворот:</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>Выравн.:</translation>
    </message>
    <message>
        <source>Justify:</source>
        <translation>Прижать:</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Подогнать</translation>
    </message>
    <message>
        <source>F&amp;it</source>
        <translation>Впи&amp;сать</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Сброс</translation>
    </message>
    <message>
        <source>&amp;Rotate</source>
        <translation>П&amp;овернуть</translation>
    </message>
    <message>
        <source>Flip &amp;X</source>
        <translation>Отразить &amp;X</translation>
    </message>
    <message>
        <source>Flip &amp;Y</source>
        <translation>Отразить &amp;Y</translation>
    </message>
    <message>
        <source>&amp;World</source>
        <translation>&amp;Мир</translation>
    </message>
    <message>
        <source>&amp;Natural</source>
        <translation>&amp;Естественно</translation>
    </message>
    <message>
        <source>&amp;Cap</source>
        <translation>&amp;Торец</translation>
    </message>
    <message>
        <source>&amp;Set...</source>
        <translation>&amp;Задать...</translation>
    </message>
    <message>
        <source>&amp;L</source>
        <translation>&amp;Л</translation>
    </message>
    <message>
        <source>&amp;R</source>
        <translation>&amp;П</translation>
    </message>
    <message>
        <source>&amp;T</source>
        <translation>&amp;В</translation>
    </message>
    <message>
        <source>&amp;B</source>
        <translation>&amp;Н</translation>
    </message>
    <message>
        <source>&amp;C</source>
        <translation>&amp;Ц</translation>
    </message>
    <message>
        <source>&amp;Lightmap:</source>
        <translation>&amp;Освещение:</translation>
    </message>
    <message>
        <source>&amp;Value:</source>
        <translation>&amp;Значение:</translation>
    </message>
    <message>
        <source>&amp;Column:</source>
        <translation>&amp;Столбец:</translation>
    </message>
    <message>
        <source>&amp;Row:</source>
        <translation>&amp;Строка:</translation>
    </message>
    <message>
        <source>&amp;Control Points</source>
        <translation>&amp;Контрольные точки</translation>
    </message>
    <message>
        <source>Surface Flags</source>
        <translation>Флаги поверхности</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержимое</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Деталь</translation>
    </message>
    <message>
        <source>Hold SHIFT to open &quot;Fit Texture&quot; dialog</source>
        <translation>Удерживайте SHIFT, чтобы открыть окно «Подгонка текстуры»</translation>
    </message>
    <message>
        <source>Hold SHIFT to rotate in the opposite direction</source>
        <translation>Удерживайте SHIFT, чтобы повернуть в обратную сторону</translation>
    </message>
    <message>
        <source>Mode: Lift+Select</source>
        <translation>Режим: Взять+выделить</translation>
    </message>
    <message>
        <source>Lift + Select</source>
        <translation>Взять + выделить</translation>
    </message>
    <message>
        <source>Lift</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выделить</translation>
    </message>
    <message>
        <source>Apply (texture only)</source>
        <translation>Применить (только текстуру)</translation>
    </message>
    <message>
        <source>Apply (texture + values)</source>
        <translation>Применить (текстуру + значения)</translation>
    </message>
    <message>
        <source>Apply (texture + axes + values)</source>
        <translation>Применить (текстуру + оси + значения)</translation>
    </message>
    <message>
        <source>Align to View</source>
        <translation>Выровнять по виду</translation>
    </message>
    <message>
        <source>NULL to Selected</source>
        <translation>NULL на выделенные</translation>
    </message>
    <message>
        <source>NULL to Unselected</source>
        <translation>NULL на невыделенные</translation>
    </message>
    <message>
        <source>Mode: Li&amp;ft+Select</source>
        <translation>Режим: В&amp;зять+выделить</translation>
    </message>
    <message>
        <source>Mode: &amp;Lift</source>
        <translation>Режим: &amp;Взять</translation>
    </message>
    <message>
        <source>Mode: &amp;Select</source>
        <translation>Режим: &amp;Выделить</translation>
    </message>
    <message>
        <source>Mode: Apply (&amp;texture)</source>
        <translation>Режим: Применить (&amp;текстуру)</translation>
    </message>
    <message>
        <source>Mode: &amp;Apply (all)</source>
        <translation>Режим: &amp;Применить (всё)</translation>
    </message>
    <message>
        <source>Mode: Apply (all + copy a&amp;xes)</source>
        <translation>Режим: Применить (всё + &amp;оси)</translation>
    </message>
    <message>
        <source>Mode: Align To &amp;View</source>
        <translation>Режим: Выровнять по &amp;виду</translation>
    </message>
    <message>
        <source>Mode: NULL To &amp;Selected</source>
        <translation>Режим: NULL на &amp;выделенные</translation>
    </message>
    <message>
        <source>Mode: NULL To &amp;Unselected</source>
        <translation>Режим: NULL на &amp;невыделенные</translation>
    </message>
    <message>
        <source>(different)</source>
        <translation>(разные)</translation>
    </message>
    <message>
        <source>(not found: %1)</source>
        <translation>(не найдена: %1)</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <translation>%1 x %2</translation>
    </message>
</context>
<context>
    <name>cMapInfoDialog</name>
    <message>
        <source>Map Information</source>
        <translation>Сведения о карте</translation>
    </message>
    <message>
        <source>Solids:</source>
        <translation>Тела:</translation>
    </message>
    <message>
        <source>Faces:</source>
        <translation>Грани:</translation>
    </message>
    <message>
        <source>Point Entities:</source>
        <translation>Точечные объекты:</translation>
    </message>
    <message>
        <source>Solid Entities:</source>
        <translation>Объекты-тела:</translation>
    </message>
    <message>
        <source>Unique Textures:</source>
        <translation>Разные текстуры:</translation>
    </message>
    <message>
        <source>Texture Memory:</source>
        <translation>Память текстур:</translation>
    </message>
    <message>
        <source>Texture files used:</source>
        <translation>Используемые файлы текстур:</translation>
    </message>
    <message>
        <source>%1 bytes (%2 Mb)</source>
        <translation>%1 байт (%2 Мб)</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>No errors were found.</source>
        <translation>Ошибок не найдено.</translation>
    </message>
</context>
<context>
    <name>cTextureBrowserDialog</name>
    <message>
        <source>Textures</source>
        <translation>Текстуры</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Размер:</translation>
    </message>
    <message>
        <source>Only &amp;used textures</source>
        <translation>Только &amp;используемые</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Фильтр:</translation>
    </message>
    <message>
        <source>&amp;Mark</source>
        <translation>&amp;Отметить</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Заменить...</translation>
    </message>
    <message>
        <source>&amp;Animate textures</source>
        <translation>&amp;Анимировать текстуры</translation>
    </message>
    <message>
        <source>Group: &quot;%1&quot;</source>
        <translation>Группа: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 objects marked.</source>
        <translation>Отмечено объектов: %1.</translation>
    </message>
    <message>
        <source>No objects marked.</source>
        <translation>Ни один объект не отмечен.</translation>
    </message>
</context>
<context>
    <name>cShaderEditCanvas</name>
    <message>
        <source>%1 tris</source>
        <translation>%1 треуг.</translation>
    </message>
</context>
<context>
    <name>cShaderEditDialog</name>
    <message>
        <source>Packages</source>
        <translation>Пакеты</translation>
    </message>
    <message>
        <source>Textures</source>
        <translation>Текстуры</translation>
    </message>
    <message>
        <source>Effect &quot;%1&quot; is not defined
in the selected package:

%2</source>
        <translation>Эффект &quot;%1&quot; не определён
в выбранном пакете:

%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t create effect &quot;%1&quot; from image:

%2</source>
        <translation>Не удалось создать эффект &quot;%1&quot; из изображения:

%2</translation>
    </message>
    <message>
        <source>Effect for image already exists:

%1</source>
        <translation>Эффект для изображения уже существует:

%1</translation>
    </message>
    <message>
        <source>Failed to create effect for image outside the &quot;textures&quot; directory:

%2</source>
        <translation>Нельзя создать эффект для изображения вне папки &quot;textures&quot;:

%2</translation>
    </message>
    <message>
        <source>Failed to create effect for image:

%1</source>
        <translation>Не удалось создать эффект для изображения:

%1</translation>
    </message>
</context>
<context>
    <name>cEntityReportDialog</name>
    <message>
        <source>Entity Report</source>
        <translation>Отчёт по объектам</translation>
    </message>
    <message>
        <source>Entities</source>
        <translation>Объекты</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>&amp;Everything</source>
        <translation>&amp;Все</translation>
    </message>
    <message>
        <source>&amp;Brush entities</source>
        <translation>&amp;Брашевые объекты</translation>
    </message>
    <message>
        <source>&amp;Point entities</source>
        <translation>&amp;Точечные объекты</translation>
    </message>
    <message>
        <source>Include &amp;hidden objects</source>
        <translation>Включая &amp;скрытые объекты</translation>
    </message>
    <message>
        <source>By &amp;key/value:</source>
        <translation>По &amp;ключу/значению:</translation>
    </message>
    <message>
        <source>&amp;Exact</source>
        <translation>&amp;Точно</translation>
    </message>
    <message>
        <source>By &amp;class:</source>
        <translation>По &amp;классу:</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>&amp;Mark</source>
        <translation>&amp;Отметить</translation>
    </message>
    <message>
        <source>&amp;Go to</source>
        <translation>&amp;Перейти</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Свойства...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Скрыть</translation>
    </message>
    <message>
        <source>&amp;Unhide</source>
        <translation>&amp;Показать</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Цель</translation>
    </message>
    <message>
        <source>Are you sure to delete %1?</source>
        <translation>Удалить %1?</translation>
    </message>
    <message>
        <source>Are you sure to delete %1 entities?</source>
        <translation>Удалить объекты (%1)?</translation>
    </message>
</context>
<context>
    <name>cEntityListDialog</name>
    <message>
        <source>Select the Destination</source>
        <translation>Выбор назначения</translation>
    </message>
    <message>
        <source>Multiple entities are selected - please pick the one you want to keep:</source>
        <translation>Выделено несколько объектов - выберите тот, который нужно оставить:</translation>
    </message>
</context>
<context>
    <name>cEntityHelpDialog</name>
    <message>
        <source>Entity Help</source>
        <translation>Справка по объекту</translation>
    </message>
</context>
<context>
    <name>cEditGroupsDialog</name>
    <message>
        <source>Object Groups</source>
        <translation>Группы объектов</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Selected Group</source>
        <translation>Выбранная группа</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Имя:</translation>
    </message>
    <message>
        <source>&amp;Color...</source>
        <translation>&amp;Цвет...</translation>
    </message>
    <message>
        <source>&amp;New Group</source>
        <translation>&amp;Новая группа</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Are you sure to remove visgroup </source>
        <translation>Удалить группу </translation>
    </message>
    <message>
        <source> containing %1 objects?</source>
        <translation> с объектами (%1)?</translation>
    </message>
    <message>
        <source>Choose Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>cPathDialog</name>
    <message>
        <source>Path Properties</source>
        <translation>Свойства пути</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Имя:</translation>
    </message>
    <message>
        <source>&amp;Class:</source>
        <translation>&amp;Класс:</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>&amp;One way</source>
        <translation>&amp;В одну сторону</translation>
    </message>
    <message>
        <source>Ci&amp;rcular</source>
        <translation>По к&amp;ругу</translation>
    </message>
    <message>
        <source>&amp;Ping-pong</source>
        <translation>&amp;Туда и обратно</translation>
    </message>
    <message>
        <source>Path name is not unique: &quot;%1&quot;!
Please specify another path name.</source>
        <translation>Имя пути не уникально: &quot;%1&quot;!
Укажите другое имя пути.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds characters a map cannot store.</source>
        <translation>&quot;%1&quot; содержит символы, которые карта не может хранить.</translation>
    </message>
</context>
<context>
    <name>cPathNodeDialog</name>
    <message>
        <source>Edit Path Node</source>
        <translation>Свойства узла пути</translation>
    </message>
    <message>
        <source>&amp;Name Override:</source>
        <translation>&amp;Своё имя:</translation>
    </message>
    <message>
        <source>&amp;Fire On Pass:</source>
        <translation>&amp;Цель при проходе:</translation>
    </message>
    <message>
        <source>Wait for &amp;Retrigger</source>
        <translation>&amp;Ждать повторного запуска</translation>
    </message>
    <message>
        <source>&amp;Yaw</source>
        <translation>&amp;Рыскание</translation>
    </message>
    <message>
        <source>&amp;Angles:</source>
        <translation>&amp;Углы:</translation>
    </message>
    <message>
        <source>&amp;Speed:</source>
        <translation>С&amp;корость:</translation>
    </message>
    <message>
        <source>Ya&amp;w speed:</source>
        <translation>Скорость &amp;поворота:</translation>
    </message>
    <message>
        <source>&amp;Wait:</source>
        <translation>&amp;Ожидание:</translation>
    </message>
    <message>
        <source>&amp;FOV:</source>
        <translation>&amp;Поле зрения:</translation>
    </message>
    <message>
        <source>A&amp;uto</source>
        <translation>&amp;Авто</translation>
    </message>
    <message>
        <source>Ca&amp;mera</source>
        <translation>&amp;Камера</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>(diff)</source>
        <translation>(разные)</translation>
    </message>
    <message>
        <source>(no change)</source>
        <translation>(без изменений)</translation>
    </message>
    <message>
        <source>(auto)</source>
        <translation>(авто)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>&quot;%1&quot; не число.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds characters a map cannot store.</source>
        <translation>&quot;%1&quot; содержит символы, которые карта не может хранить.</translation>
    </message>
</context>
<context>
    <name>TextureLists</name>
    <message>
        <source>&amp;All Textures</source>
        <translation>&amp;Все текстуры</translation>
    </message>
    <message>
        <source>&amp;Miscellaneous</source>
        <translation>&amp;Разное</translation>
    </message>
    <message>
        <source>Mi&amp;ssing Textures</source>
        <translation>&amp;Отсутствующие текстуры</translation>
    </message>
    <message>
        <source>Editor image</source>
        <translation>Изображение редактора</translation>
    </message>
    <message>
        <source>Lightmap</source>
        <translation>Карта освещения</translation>
    </message>
    <message>
        <source>Stage %1 map</source>
        <translation>Стадия %1: карта</translation>
    </message>
    <message>
        <source>Stage %1 animation</source>
        <translation>Стадия %1: анимация</translation>
    </message>
    <message>
        <source>Frame %1</source>
        <translation>Кадр %1</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>Textures</source>
        <translation>Текстуры</translation>
    </message>
    <message>
        <source>Texture &amp;Group:</source>
        <translation>&amp;Группа текстур:</translation>
    </message>
    <message>
        <source>Current &amp;Texture:</source>
        <translation>Текущая &amp;текстура:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Заменить...</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <translation>%1 x %2</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>All supported formats</source>
        <translation>Все поддерживаемые форматы</translation>
    </message>
    <message>
        <source>Load default pointfile?
(%1)</source>
        <translation>Загрузить файл точек по умолчанию?
(%1)</translation>
    </message>
    <message>
        <source>Load default portal file?
(%1)</source>
        <translation>Загрузить файл порталов по умолчанию?
(%1)</translation>
    </message>
    <message>
        <source>Pointfiles (*.lin *.pts)</source>
        <translation>Файлы точек (*.lin *.pts)</translation>
    </message>
    <message>
        <source>Portal files (*.prt)</source>
        <translation>Файлы порталов (*.prt)</translation>
    </message>
    <message>
        <source>Hull files (*.p0 *.p1 *.p2 *.p3)</source>
        <translation>Файлы оболочек (*.p0 *.p1 *.p2 *.p3)</translation>
    </message>
    <message>
        <source>Connect %1 to %2?</source>
        <translation>Соединить %1 с %2?</translation>
    </message>
    <message>
        <source>You must have exactly two entities selected!
Please select source entity first, and then its target.</source>
        <translation>Должно быть выделено ровно две сущности!
Сначала выделите исходную сущность, затем её цель.</translation>
    </message>
    <message>
        <source>Texture locking %1</source>
        <translation>Привязка текстур: %1</translation>
    </message>
    <message>
        <source>Texture locking (scale) %1</source>
        <translation>Привязка текстур (масштаб): %1</translation>
    </message>
    <message>
        <source>UV locking %1</source>
        <translation>Привязка UV: %1</translation>
    </message>
    <message>
        <source>Vertex manipulation restrictions %1</source>
        <translation>Ограничения правки вершин: %1</translation>
    </message>
    <message>
        <source>Vertex manipulation coplanar face merging %1</source>
        <translation>Слияние компланарных граней при правке вершин: %1</translation>
    </message>
</context>
<context>
    <name>cTextureFitDialog</name>
    <message>
        <source>Fit Texture</source>
        <translation>Подгонка текстуры</translation>
    </message>
    <message>
        <source>Repeat Texture</source>
        <translation>Повторить текстуру</translation>
    </message>
    <message>
        <source>&amp;Horizontally:</source>
        <translation>По &amp;горизонтали:</translation>
    </message>
    <message>
        <source>&amp;Vertically:</source>
        <translation>По &amp;вертикали:</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t show this dialog again</source>
        <translation>&amp;Больше не показывать этот диалог</translation>
    </message>
    <message>
        <source>You have chosen not to display the dialog later on clicking a &quot;Fit&quot; button.
To invoke it again, click the &quot;Fit&quot; button holding the SHIFT key.</source>
        <translation>Вы решили не показывать этот диалог при нажатии кнопки &quot;Fit&quot;.
Чтобы вызвать его снова, нажмите кнопку &quot;Fit&quot;, удерживая клавишу SHIFT.</translation>
    </message>
</context>
<context>
    <name>cTextureReplaceDialog</name>
    <message>
        <source>Replace Textures</source>
        <translation>Замена текстур</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Replace in</source>
        <translation>Где заменять</translation>
    </message>
    <message>
        <source>&amp;Marked Objects</source>
        <translation>&amp;Отмеченные объекты</translation>
    </message>
    <message>
        <source>&amp;Everything</source>
        <translation>&amp;Везде</translation>
    </message>
    <message>
        <source>&amp;Hidden objects too</source>
        <translation>И &amp;скрытые объекты</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Replace E&amp;xact Matches</source>
        <translation>Заменять &amp;точные совпадения</translation>
    </message>
    <message>
        <source>Replace &amp;Partial Matches</source>
        <translation>Заменять &amp;частичные совпадения</translation>
    </message>
    <message>
        <source>&amp;Substitute Partial Matches</source>
        <translation>&amp;Подставлять в частичные совпадения</translation>
    </message>
    <message>
        <source>Do not replace textures (&amp;mark found solids)</source>
        <translation>Не заменять текстуры (&amp;отметить найденные тела)</translation>
    </message>
    <message>
        <source>Modify texture scale by &amp;factor:</source>
        <translation>Изменить масштаб текстуры в &amp;число раз:</translation>
    </message>
    <message>
        <source>No objects marked.</source>
        <translation>Не отмечено ни одного объекта.</translation>
    </message>
    <message>
        <source>%1 objects marked.</source>
        <translation>Отмечено объектов: %1.</translation>
    </message>
    <message>
        <source>No textures replaced.</source>
        <translation>Не заменено ни одной текстуры.</translation>
    </message>
    <message>
        <source>%1 textures replaced.</source>
        <translation>Заменено текстур: %1.</translation>
    </message>
</context>
<context>
    <name>UndoLevel</name>
    <!-- The names of undo levels, as "Undo %1" and "Redo %1" show them: the object of the verb. -->
    <message>
        <source>Add Keyvalue</source>
        <translation>добавление ключа</translation>
    </message>
    <message>
        <source>Add Nodes</source>
        <translation>добавление узлов</translation>
    </message>
    <message>
        <source>Align Selection</source>
        <translation>выравнивание выбранного</translation>
    </message>
    <message>
        <source>Align Texture</source>
        <translation>выравнивание текстуры</translation>
    </message>
    <message>
        <source>Align to View</source>
        <translation>выравнивание по виду</translation>
    </message>
    <message>
        <source>Append Matrix Columns</source>
        <translation>добавление столбцов в конец</translation>
    </message>
    <message>
        <source>Append Matrix Rows</source>
        <translation>добавление строк в конец</translation>
    </message>
    <message>
        <source>Apply Texture</source>
        <translation>наложение текстуры</translation>
    </message>
    <message>
        <source>Carve</source>
        <translation>вычитание</translation>
    </message>
    <message>
        <source>Change Angle</source>
        <translation>изменение угла</translation>
    </message>
    <message>
        <source>Change Class</source>
        <translation>смену класса</translation>
    </message>
    <message>
        <source>Change Flags</source>
        <translation>изменение флагов</translation>
    </message>
    <message>
        <source>Change Sample Size</source>
        <translation>изменение шага освещения</translation>
    </message>
    <message>
        <source>Change Texture Value</source>
        <translation>изменение параметра текстуры</translation>
    </message>
    <message>
        <source>Change Value</source>
        <translation>изменение значения</translation>
    </message>
    <message>
        <source>Clip Objects</source>
        <translation>отсечение объектов</translation>
    </message>
    <message>
        <source>Clone Objects</source>
        <translation>клонирование объектов</translation>
    </message>
    <message>
        <source>Connect Entities</source>
        <translation>связывание сущностей</translation>
    </message>
    <message>
        <source>Content Flags</source>
        <translation>изменение флагов содержимого</translation>
    </message>
    <message>
        <source>Convert Path</source>
        <translation>преобразование пути</translation>
    </message>
    <message>
        <source>Create Arch</source>
        <translation>создание арки</translation>
    </message>
    <message>
        <source>Create Bevel</source>
        <translation>создание скоса</translation>
    </message>
    <message>
        <source>Create Block</source>
        <translation>создание блока</translation>
    </message>
    <message>
        <source>Create Cone</source>
        <translation>создание конуса</translation>
    </message>
    <message>
        <source>Create Cylinder</source>
        <translation>создание цилиндра</translation>
    </message>
    <message>
        <source>Create Decal</source>
        <translation>создание декали</translation>
    </message>
    <message>
        <source>Create Endcap</source>
        <translation>создание торца</translation>
    </message>
    <message>
        <source>Create Entity</source>
        <translation>создание сущности</translation>
    </message>
    <message>
        <source>Create Exact Cone</source>
        <translation>создание точного конуса</translation>
    </message>
    <message>
        <source>Create Exact Cylinder</source>
        <translation>создание точного цилиндра</translation>
    </message>
    <message>
        <source>Create Exact Sphere</source>
        <translation>создание точной сферы</translation>
    </message>
    <message>
        <source>Create Node</source>
        <translation>создание узла</translation>
    </message>
    <message>
        <source>Create Overlay</source>
        <translation>создание оверлея</translation>
    </message>
    <message>
        <source>Create Path</source>
        <translation>создание пути</translation>
    </message>
    <message>
        <source>Create Plane</source>
        <translation>создание плоскости</translation>
    </message>
    <message>
        <source>Create Rock</source>
        <translation>создание камня</translation>
    </message>
    <message>
        <source>Create Sphere</source>
        <translation>создание сферы</translation>
    </message>
    <message>
        <source>Create Spike</source>
        <translation>создание шипа</translation>
    </message>
    <message>
        <source>Create Square Bevel</source>
        <translation>создание прямого скоса</translation>
    </message>
    <message>
        <source>Create Square Endcap</source>
        <translation>создание прямого торца</translation>
    </message>
    <message>
        <source>Create Wedge</source>
        <translation>создание клина</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>вырезание</translation>
    </message>
    <message>
        <source>Delete Entities</source>
        <translation>удаление сущностей</translation>
    </message>
    <message>
        <source>Delete Keyvalue</source>
        <translation>удаление ключа</translation>
    </message>
    <message>
        <source>Delete Path</source>
        <translation>удаление пути</translation>
    </message>
    <message>
        <source>Delete Selection</source>
        <translation>удаление выбранного</translation>
    </message>
    <message>
        <source>Edit Node</source>
        <translation>правку узла</translation>
    </message>
    <message>
        <source>Edit Nodes</source>
        <translation>правку узлов</translation>
    </message>
    <message>
        <source>Edit Path</source>
        <translation>правку пути</translation>
    </message>
    <message>
        <source>Fit Overlay Texture</source>
        <translation>подгонку текстуры оверлея</translation>
    </message>
    <message>
        <source>Fit Patch Texture</source>
        <translation>подгонку текстуры патча</translation>
    </message>
    <message>
        <source>Fix Problems</source>
        <translation>исправление ошибок</translation>
    </message>
    <message>
        <source>Flip Selection</source>
        <translation>отражение выбранного</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>группировку</translation>
    </message>
    <message>
        <source>Invert Matrix</source>
        <translation>обращение матрицы</translation>
    </message>
    <message>
        <source>Make Detail</source>
        <translation>превращение в детали</translation>
    </message>
    <message>
        <source>Make Hollow</source>
        <translation>создание полости</translation>
    </message>
    <message>
        <source>Make Structural</source>
        <translation>превращение в структурные</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>объединение</translation>
    </message>
    <message>
        <source>Merge Paths</source>
        <translation>объединение путей</translation>
    </message>
    <message>
        <source>Modify Control Point</source>
        <translation>изменение контрольной точки</translation>
    </message>
    <message>
        <source>Morphing</source>
        <translation>морфинг</translation>
    </message>
    <message>
        <source>Move Nodes</source>
        <translation>перемещение узлов</translation>
    </message>
    <message>
        <source>Move to World</source>
        <translation>возврат в мир</translation>
    </message>
    <message>
        <source>NULL to Selected</source>
        <translation>наложение NULL на выбранные грани</translation>
    </message>
    <message>
        <source>NULL to Unselected</source>
        <translation>наложение NULL на невыбранные грани</translation>
    </message>
    <message>
        <source>Naturalize Patch Texture</source>
        <translation>естественный масштаб текстуры патча</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>вставку</translation>
    </message>
    <message>
        <source>Paste Keyvalues</source>
        <translation>вставку ключей</translation>
    </message>
    <message>
        <source>Paste Special</source>
        <translation>специальную вставку</translation>
    </message>
    <message>
        <source>Prepend Matrix Columns</source>
        <translation>добавление столбцов в начало</translation>
    </message>
    <message>
        <source>Prepend Matrix Rows</source>
        <translation>добавление строк в начало</translation>
    </message>
    <message>
        <source>Randomize Matrix</source>
        <translation>случайный сдвиг точек</translation>
    </message>
    <message>
        <source>Redisperse Matrix Columns</source>
        <translation>перераспределение столбцов</translation>
    </message>
    <message>
        <source>Redisperse Matrix Rows</source>
        <translation>перераспределение строк</translation>
    </message>
    <message>
        <source>Remove First Matrix Columns</source>
        <translation>удаление первых столбцов</translation>
    </message>
    <message>
        <source>Remove First Matrix Rows</source>
        <translation>удаление первых строк</translation>
    </message>
    <message>
        <source>Remove Last Matrix Columns</source>
        <translation>удаление последних столбцов</translation>
    </message>
    <message>
        <source>Remove Last Matrix Rows</source>
        <translation>удаление последних строк</translation>
    </message>
    <message>
        <source>Rename Key</source>
        <translation>переименование ключа</translation>
    </message>
    <message>
        <source>Replace Textures</source>
        <translation>замену текстур</translation>
    </message>
    <message>
        <source>Rescale Textures</source>
        <translation>изменение масштаба текстур</translation>
    </message>
    <message>
        <source>Reset Texture</source>
        <translation>сброс текстуры</translation>
    </message>
    <message>
        <source>Restore Cut</source>
        <translation>восстановление вырезанного</translation>
    </message>
    <message>
        <source>Reverse Path</source>
        <translation>разворот пути</translation>
    </message>
    <message>
        <source>Rotate Selection</source>
        <translation>поворот выбранного</translation>
    </message>
    <message>
        <source>Rotate Texture</source>
        <translation>поворот текстуры</translation>
    </message>
    <message>
        <source>Scale Texture</source>
        <translation>масштабирование текстуры</translation>
    </message>
    <message>
        <source>Set Patch Texture</source>
        <translation>наложение текстуры на патч</translation>
    </message>
    <message>
        <source>Shift Texture</source>
        <translation>сдвиг текстуры</translation>
    </message>
    <message>
        <source>Snap to Grid</source>
        <translation>привязку к сетке</translation>
    </message>
    <message>
        <source>Split Path</source>
        <translation>разделение пути</translation>
    </message>
    <message>
        <source>Surface Flags</source>
        <translation>изменение флагов поверхности</translation>
    </message>
    <message>
        <source>Tie to Entity</source>
        <translation>привязку к сущности</translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation>преобразование</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>разгруппировку</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>New Objects</source>
        <translation>Новые объекты</translation>
    </message>
    <message>
        <source>Move
selected:</source>
        <translation>Переместить
выбранное:</translation>
    </message>
    <message>
        <source>to&amp;World</source>
        <translation>в &amp;мир</translation>
    </message>
    <message>
        <source>toEn&amp;tity</source>
        <translation>в с&amp;ущность</translation>
    </message>
    <message>
        <source>Hold SHIFT to tie each solid to a separate entity</source>
        <translation>Удерживайте SHIFT, чтобы привязать каждое тело к своей сущности</translation>
    </message>
    <message>
        <source>&amp;Categories:</source>
        <translation>&amp;Категории:</translation>
    </message>
    <message>
        <source>&amp;Objects:</source>
        <translation>&amp;Объекты:</translation>
    </message>
    <message>
        <source>&amp;Faces:</source>
        <translation>&amp;Грани:</translation>
    </message>
    <message>
        <source>Random &amp;Yaw</source>
        <translation>Случайный &amp;разворот</translation>
    </message>
    <message>
        <source>&amp;Insert Original Prefab</source>
        <translation>&amp;Вставить исходную заготовку</translation>
    </message>
    <message>
        <source>Create Pre&amp;fab</source>
        <translation>Создать &amp;заготовку</translation>
    </message>
    <message>
        <source>(entities)</source>
        <translation>(сущности)</translation>
    </message>
    <message>
        <source>(no category)</source>
        <translation>(нет категории)</translation>
    </message>
    <message>
        <source>(nothing)</source>
        <translation>(ничего)</translation>
    </message>
    <message>
        <source>There are no point entities in current game data!
Entity Tool is not available.</source>
        <translation>В текущих игровых данных нет точечных сущностей!
Инструмент сущностей недоступен.</translation>
    </message>
    <message>
        <source>Filter Control</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>&amp;VisGroups:</source>
        <translation>&amp;Группы видимости:</translation>
    </message>
    <message>
        <source>&amp;Assign</source>
        <translation>&amp;Назначить</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Mark</source>
        <translation>&amp;Отметить</translation>
    </message>
    <message>
        <source>P&amp;urge</source>
        <translation>О&amp;чистить</translation>
    </message>
    <message>
        <source>%1 (1 object)</source>
        <translation>%1 (1 объект)</translation>
    </message>
    <message>
        <source>%1 (%2 objects)</source>
        <translation>%1 (объектов: %2)</translation>
    </message>
    <message>
        <source>no selection.</source>
        <translation>ничего не выделено.</translation>
    </message>
    <message>
        <source>1 face selected.</source>
        <translation>выделена 1 грань.</translation>
    </message>
    <message>
        <source>%1 faces selected.</source>
        <translation>выделено граней: %1.</translation>
    </message>
    <message>
        <source>group of %1 objects.</source>
        <translation>группа из %1 объектов.</translation>
    </message>
    <message>
        <source>patch (%1 x %2)</source>
        <translation>патч (%1 x %2)</translation>
    </message>
    <message>
        <source>overlay brush.</source>
        <translation>наложение.</translation>
    </message>
    <message>
        <source>solid with %1 faces.</source>
        <translation>тело, граней: %1.</translation>
    </message>
    <message>
        <source>%1 objects selected.</source>
        <translation>выделено объектов: %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Файл загружен</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл сохранён</translation>
    </message>
    <message>
        <source>File exported</source>
        <translation>Файл экспортирован</translation>
    </message>
    <message>
        <source>%1 project(s) autosaved</source>
        <translation>Автосохранено проектов: %1</translation>
    </message>
    <message>
        <source>Export Map</source>
        <translation>Экспорт карты</translation>
    </message>
    <message>
        <source>Cannot export MAP: no export formats available!</source>
        <translation>Нельзя экспортировать MAP: нет ни одного формата экспорта!</translation>
    </message>
    <message>
        <source>You have enabled Cordon Tool. Do you want to export only the selected map fragment?</source>
        <translation>Включён инструмент кордона. Экспортировать только часть карты внутри кордона?</translation>
    </message>
    <message>
        <source>You have previously exported this map to:
&quot;%1&quot;

Would you like to export to this file again?</source>
        <translation>Ранее эта карта была экспортирована в:
&quot;%1&quot;

Экспортировать в этот файл снова?</translation>
    </message>
    <message>
        <source>Map file version %1 already exists:
%2

Do you want to start a new version sequence?
If you select 'No', the file will be overwritten.</source>
        <translation>Версия %1 файла карты уже существует:
%2

Начать новую последовательность версий?
Если выбрать «Нет», файл будет перезаписан.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>вкл</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл</translation>
    </message>
    <message>
        <source>There are no hidden objects.</source>
        <translation>Скрытых объектов нет.</translation>
    </message>
    <message>
        <source>Entity connections %1</source>
        <translation>Связи сущностей: %1</translation>
    </message>
    <message>
        <source>2D rendition of models %1</source>
        <translation>Модели в 2D-видах: %1</translation>
    </message>
    <message>
        <source>3D rendition of nodraw faces %1</source>
        <translation>Грани nodraw в 3D: %1</translation>
    </message>
    <message>
        <source>3D rendition of hint faces %1</source>
        <translation>Грани hint в 3D: %1</translation>
    </message>
    <message>
        <source>3D rendition of clip faces %1</source>
        <translation>Грани clip в 3D: %1</translation>
    </message>
    <message>
        <source>3D rendition of trigger faces %1</source>
        <translation>Грани trigger в 3D: %1</translation>
    </message>
    <message>
        <source>Effect animations %1</source>
        <translation>Анимация эффектов: %1</translation>
    </message>
    <message>
        <source>Dynamic sky %1</source>
        <translation>Динамическое небо: %1</translation>
    </message>
    <message>
        <source>Transparency of special textures %1</source>
        <translation>Прозрачность особых текстур: %1</translation>
    </message>
    <message>
        <source>Transparency of entities %1</source>
        <translation>Прозрачность сущностей: %1</translation>
    </message>
    <message>
        <source>Shift+Click to add path nodes</source>
        <translation>Shift+щелчок добавляет узлы пути</translation>
    </message>
    <message>
        <source>There are no solid entities in current game data!
TieToEntity function is not available.</source>
        <translation>В текущих игровых данных нет сущностей-тел!
Привязка к сущности недоступна.</translation>
    </message>
    <message>
        <source>There are no eligible selected objects.</source>
        <translation>Среди выделенного нет подходящих объектов.</translation>
    </message>
    <message>
        <source>There are %1 point entities selected.
They will be deselected prior to TieToEntity operation.
Do you wish to continue?</source>
        <translation>Выделено точечных сущностей: %1.
Перед привязкой к сущности выделение с них будет снято.
Продолжить?</translation>
    </message>
    <message>
        <source>You have selected an existing entity (a '%1').
Would you like to add the selected solids to the existing entity?
If you select 'No', a new entity ('%2') will be created.</source>
        <translation>Выделена существующая сущность ('%1').
Добавить выделенные тела к этой сущности?
Если выбрать «Нет», будет создана новая сущность ('%2').</translation>
    </message>
    <message>
        <source>There are multiple solids selected.
 Would you like to tie each solid to a separate entity ('%1')?</source>
        <translation>Выделено несколько тел.
 Привязать каждое тело к своей сущности ('%1')?</translation>
    </message>
    <message>
        <source>You must exit morph mode to perform this operation.
Do you want to do this now?</source>
        <translation>Для этой операции нужно выйти из режима правки вершин.
Выйти сейчас?</translation>
    </message>
    <message>
        <source>You must exit morph mode to redo some actions.
Do you want to do this now?</source>
        <translation>Чтобы повторить действия, нужно выйти из режима правки вершин.
Выйти сейчас?</translation>
    </message>
    <message>
        <source>You must exit morph mode to undo changes you've made.
Do you want to do this now?</source>
        <translation>Чтобы отменить изменения, нужно выйти из режима правки вершин.
Выйти сейчас?</translation>
    </message>
    <message>
        <source>%1 copies %2 apart leave the world (%3 units across).</source>
        <translation>%1 копий через %2 выходят за пределы мира (%3 единиц в поперечнике).</translation>
    </message>
    <message>
        <source>Loading plugins...</source>
        <translation>Загрузка модулей...</translation>
    </message>
    <message>
        <source>Loading plugins: %1</source>
        <translation>Загрузка модулей: %1</translation>
    </message>
    <message>
        <source>Loading settings...</source>
        <translation>Загрузка настроек...</translation>
    </message>
    <message>
        <source>Loading color schemes...</source>
        <translation>Загрузка цветовых схем...</translation>
    </message>
    <message>
        <source>Loading localizations...</source>
        <translation>Загрузка переводов...</translation>
    </message>
    <message>
        <source>Loading archives...</source>
        <translation>Загрузка архивов...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
    <message>
        <source>Could not check for updates: %1.</source>
        <translation>Не удалось проверить обновления: %1.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Initializing...</source>
        <translation>Инициализация...</translation>
    </message>
</context>
<context>
    <name>cCanvas</name>
    <message>
        <source>front (y/z)</source>
        <translation>спереди (y/z)</translation>
    </message>
    <message>
        <source>side (x/z)</source>
        <translation>сбоку (x/z)</translation>
    </message>
    <message>
        <source>top (x/y)</source>
        <translation>сверху (x/y)</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>камера</translation>
    </message>
    <message>
        <source>Zoom: %1</source>
        <translation>Масштаб: %1</translation>
    </message>
    <message>
        <source>Texture filtering %1</source>
        <translation>Фильтрация текстур: %1</translation>
    </message>
    <message>
        <source>Depth test for selection overlay %1</source>
        <translation>Проверка глубины для подсветки выделения: %1</translation>
    </message>
    <message>
        <source>Automatic 3D-selection %1</source>
        <translation>Автоматическое выделение в 3D: %1</translation>
    </message>
    <message>
        <source>Free-look mode %1</source>
        <translation>Режим свободного обзора: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>on</source>
        <translation>вкл</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл</translation>
    </message>
    <message>
        <source>The box is empty.</source>
        <translation>Рамка пуста.</translation>
    </message>
    <message>
        <source>rotation</source>
        <translation>поворот</translation>
    </message>
    <message>
        <source>(primitives)</source>
        <translation>(примитивы)</translation>
    </message>
    <message>
        <source>(curves)</source>
        <translation>(кривые)</translation>
    </message>
    <message>
        <source>block</source>
        <translation>блок</translation>
    </message>
    <message>
        <source>wedge</source>
        <translation>клин</translation>
    </message>
    <message>
        <source>cylinder</source>
        <translation>цилиндр</translation>
    </message>
    <message>
        <source>spike</source>
        <translation>шип</translation>
    </message>
    <message>
        <source>sphere</source>
        <translation>сфера</translation>
    </message>
    <message>
        <source>rock</source>
        <translation>камень</translation>
    </message>
    <message>
        <source>arch</source>
        <translation>арка</translation>
    </message>
    <message>
        <source>cone</source>
        <translation>конус</translation>
    </message>
    <message>
        <source>exact cone</source>
        <translation>точный конус</translation>
    </message>
    <message>
        <source>cylinder (9x3)</source>
        <translation>цилиндр (9x3)</translation>
    </message>
    <message>
        <source>cylinder (9x7)</source>
        <translation>цилиндр (9x7)</translation>
    </message>
    <message>
        <source>cylinder (9x11)</source>
        <translation>цилиндр (9x11)</translation>
    </message>
    <message>
        <source>exact cylinder</source>
        <translation>точный цилиндр</translation>
    </message>
    <message>
        <source>exact sphere</source>
        <translation>точная сфера</translation>
    </message>
    <message>
        <source>bevel</source>
        <translation>скос</translation>
    </message>
    <message>
        <source>endcap</source>
        <translation>заглушка</translation>
    </message>
    <message>
        <source>square bevel</source>
        <translation>квадратный скос</translation>
    </message>
    <message>
        <source>square endcap</source>
        <translation>квадратная заглушка</translation>
    </message>
    <message>
        <source>plane</source>
        <translation>плоскость</translation>
    </message>
</context>
<context>
    <name>QVisGroupList</name>
    <message>
        <source>Combine groups?</source>
        <translation>Объединить группы?</translation>
    </message>
</context>
<context>
    <name>TextureLists</name>
    <message>
        <source>(All Textures)</source>
        <translation>(Все текстуры)</translation>
    </message>
    <message>
        <source>(Miscellaneous)</source>
        <translation>(Разное)</translation>
    </message>
    <message>
        <source>(Missing Textures)</source>
        <translation>(Отсутствующие текстуры)</translation>
    </message>
</context>
<context>
    <name>MapDocument</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>Сохранить изменения в %1?</translation>
    </message>
    <message>
        <source>The map could not be opened from &quot;%1&quot;.</source>
        <translation>Не удалось открыть карту из &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The map could not be saved to &quot;%1&quot;.</source>
        <translation>Не удалось сохранить карту в &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The map could not be exported to &quot;%1&quot;.</source>
        <translation>Не удалось экспортировать карту в &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>its game configuration &quot;%1&quot; was removed</source>
        <translation>её игровая конфигурация &quot;%1&quot; удалена</translation>
    </message>
    <message>
        <source>its game configuration &quot;%1&quot; was removed and no loaded plugin provides its map profile &quot;%2&quot;</source>
        <translation>её игровая конфигурация &quot;%1&quot; удалена, и ни один загруженный модуль не даёт её профиль карты &quot;%2&quot;</translation>
    </message>
    <message>
        <source>its game configuration names no map profile</source>
        <translation>её игровая конфигурация не называет профиль карты</translation>
    </message>
    <message>
        <source>no loaded plugin provides its map profile &quot;%1&quot;</source>
        <translation>ни один загруженный модуль не даёт её профиль карты &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 cannot be saved as &quot;%2&quot;: %3.

Do you want to save it as a project file (.zmf) instead? A project file needs no game plugin.</source>
        <translation>%1 нельзя сохранить как &quot;%2&quot;: %3.

Сохранить её вместо этого как файл проекта (.zmf)? Файлу проекта не нужен игровой модуль.</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>We are sorry...

The command &quot;%1&quot; is still under development.
Please visit the official web site for news and updates.</source>
        <translation>Извините...

Команда &quot;%1&quot; ещё в разработке.
Новости и обновления смотрите на официальном сайте.</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>These files could not be saved; each keeps what it held before:

%1</source>
        <translation>Эти файлы не удалось сохранить; в каждом осталось прежнее содержимое:

%1</translation>
    </message>
    <message>
        <source>Failed to write: %1
%2</source>
        <translation>Не удалось записать: %1
%2</translation>
    </message>
    <message>
        <source>No PDF viewer is installed, so the manual cannot be shown.

Install one (for example evince or okular), or open the manual with any PDF reader:
%1</source>
        <translation>Не установлена программа просмотра PDF, поэтому руководство не показать.

Установите её (например, evince или okular) или откройте руководство любой программой чтения PDF:
%1</translation>
    </message>
</context>
<context>
    <name>ArchiveRegistry</name>
    <message>
        <source>Precaching: %1</source>
        <translation>Предзагрузка: %1</translation>
    </message>
</context>
<context>
    <name>ModelCache</name>
    <message>
        <source>Precaching: %1</source>
        <translation>Предзагрузка: %1</translation>
    </message>
</context>
<context>
    <name>GameConfig</name>
    <message>
        <source>Precaching game configuration...</source>
        <translation>Предзагрузка игровой конфигурации...</translation>
    </message>
</context>
<context>
    <name>cWaitDialog</name>
    <message>
        <source>Please wait</source>
        <translation>Подождите</translation>
    </message>
</context>
<context>
    <name>cSelectGameCfgDialog</name>
    <message>
        <source>Select a game</source>
        <translation>Выбор игры</translation>
    </message>
    <message>
        <source>&amp;Configurations:</source>
        <translation>&amp;Конфигурации:</translation>
    </message>
</context>
<context>
    <name>cTransformDialog</name>
    <message>
        <source>A move of %1 takes the selection out of the world (%2 units across).</source>
        <translation>Сдвиг на %1 выводит выделенное за пределы мира (%2 единиц в поперечнике).</translation>
    </message>
</context>
<context>
    <name>cCanvas</name>
    <message>
        <source>%1 culls, %2 entities, %3 brushes</source>
        <translation>отсечений: %1, сущностей: %2, тел: %3</translation>
    </message>
    <message>
        <source>%1 faces, %2 patches, %3 overlays, %4 titles</source>
        <translation>граней: %1, патчей: %2, наложений: %3, надписей: %4</translation>
    </message>
    <message>
        <source>%1 paths, %2 nodes</source>
        <translation>путей: %1, узлов: %2</translation>
    </message>
    <message>
        <source>FPS=%1, y=%2, p=%3, r=%4</source>
        <translation>Кадр/с=%1, y=%2, p=%3, r=%4</translation>
    </message>
    <message>
        <source>Zoom=%1, x=%2, y=%3, z=%4</source>
        <translation>Масштаб=%1, x=%2, y=%3, z=%4</translation>
    </message>
</context>
<context>
    <name>SelectionBox</name>
    <message>
        <source>shear: %1</source>
        <translation>скос: %1</translation>
    </message>
</context>
<context>
    <name>cPreferencesDialog</name>
    <message>
        <source>Configure </source>
        <translation>Настройка </translation>
    </message>
    <message>
        <source>The game configurations could not be saved to &quot;%1&quot; (%2).
The file keeps what it held before; they are saved again when the program closes.</source>
        <translation>Не удалось сохранить конфигурации игр в «%1» (%2).
В файле осталось прежнее содержимое; сохранение повторится при закрытии программы.</translation>
    </message>
    <message>
        <source>The game configurations were not saved: &quot;%1&quot; could not be read when the program started (%2), so it is kept as it was.
What you changed is used until the program closes.</source>
        <translation>Конфигурации игр не сохранены: «%1» не удалось прочитать при запуске программы (%2), поэтому файл оставлен как был.
Изменённое вами действует до закрытия программы.</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Общие</translation>
    </message>
    <message>
        <source>Window Setup</source>
        <translation>Окна</translation>
    </message>
    <message>
        <source>Use &amp;independent window configurations</source>
        <translation>&amp;Независимые раскладки окон</translation>
    </message>
    <message>
        <source>&amp;Load default window positions with maps</source>
        <translation>&amp;Загружать стандартное расположение окон с картами</translation>
    </message>
    <message>
        <source>Maximum &amp;world size (units):</source>
        <translation>Максимальный размер &amp;мира (единиц):</translation>
    </message>
    <message>
        <source>Cache game data resources on &amp;demand</source>
        <translation>Кэшировать ресурсы игры по &amp;требованию</translation>
    </message>
    <message>
        <source>Transform &amp;angles of point entities when rotating</source>
        <translation>Поворачивать &amp;углы точечных сущностей при вращении</translation>
    </message>
    <message>
        <source>Don&apos;t &amp;snap primitive points to integer grid</source>
        <translation>&amp;Не привязывать точки примитивов к целочисленной сетке</translation>
    </message>
    <message>
        <source>S&amp;tretch arches to fit original bounding rectangle</source>
        <translation>&amp;Растягивать арки по исходному габаритному прямоугольнику</translation>
    </message>
    <message>
        <source>&amp;Restore cut objects if not pasted</source>
        <translation>&amp;Восстанавливать вырезанные объекты, если они не вставлены</translation>
    </message>
    <message>
        <source>&amp;Precise selection of models</source>
        <translation>&amp;Точное выделение моделей</translation>
    </message>
    <message>
        <source>ALT+dra&amp;g to scale models </source>
        <translation>ALT+&amp;перетаскивание масштабирует модели </translation>
    </message>
    <message>
        <source>&amp;ESC to clear selection</source>
        <translation>&amp;ESC снимает выделение</translation>
    </message>
    <message>
        <source>Use large map toolbar icons</source>
        <translation>Крупные значки на панели инструментов карты</translation>
    </message>
    <message>
        <source>Load resources from &amp;archives</source>
        <translation>Загружать ресурсы из &amp;архивов</translation>
    </message>
    <message>
        <source>Snap selection to grid when dragging</source>
        <translation>Привязывать выделение к сетке при перетаскивании</translation>
    </message>
    <message>
        <source>Preserve &amp;internal connections in cloned entities</source>
        <translation>Сохранять &amp;внутренние связи в клонированных сущностях</translation>
    </message>
    <message>
        <source>Memory Usage</source>
        <translation>Расход памяти</translation>
    </message>
    <message>
        <source>&amp;Undo levels:</source>
        <translation>&amp;Уровней отмены:</translation>
    </message>
    <message>
        <source>Low Memory Usage</source>
        <translation>Меньше памяти</translation>
    </message>
    <message>
        <source>High Texture Quality</source>
        <translation>Выше качество текстур</translation>
    </message>
    <message>
        <source>&amp;2D views</source>
        <translation>&amp;2D-виды</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>&amp;Crosshair cursor</source>
        <translation>&amp;Курсор-перекрестие</translation>
    </message>
    <message>
        <source>Default to fixed-&amp;degree rotation</source>
        <translation>&amp;Поворот с фиксированным шагом по умолчанию</translation>
    </message>
    <message>
        <source>Fixed-degree rotation step:</source>
        <translation>Шаг поворота:</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>град.</translation>
    </message>
    <message>
        <source>Display &amp;scrollbars</source>
        <translation>Показывать полосы &amp;прокрутки</translation>
    </message>
    <message>
        <source>Draw &amp;vertices</source>
        <translation>Рисовать &amp;вершины</translation>
    </message>
    <message>
        <source>Center on c&amp;amera after movement in &amp;3D</source>
        <translation>Центрировать на &amp;камере после движения в &amp;3D</translation>
    </message>
    <message>
        <source>Use &amp;Visgroup colors for object lines</source>
        <translation>Цвета &amp;видимых групп для линий объектов</translation>
    </message>
    <message>
        <source>&amp;Reorient primitives on creation in the active 2D view</source>
        <translation>&amp;Разворачивать примитивы при создании по активному 2D-виду</translation>
    </message>
    <message>
        <source>&amp;Automatic infinite selection in 2D view (no ENTER)</source>
        <translation>&amp;Автоматическое бесконечное выделение в 2D-виде (без ENTER)</translation>
    </message>
    <message>
        <source>Selection box selects by &amp;center handles only</source>
        <translation>Рамка выделяет только по &amp;центральным маркерам</translation>
    </message>
    <message>
        <source>Draw c&amp;amera</source>
        <translation>Рисовать &amp;камеру</translation>
    </message>
    <message>
        <source>Keep Visgroup when clone-&amp;dragging</source>
        <translation>Сохранять видимую группу при &amp;клонировании перетаскиванием</translation>
    </message>
    <message>
        <source>Draw si&amp;zing info</source>
        <translation>Показывать &amp;размеры</translation>
    </message>
    <message>
        <source>Draw &amp;models</source>
        <translation>Рисовать &amp;модели</translation>
    </message>
    <message>
        <source>Arrow keys &amp;nudge selected object/vertex</source>
        <translation>&amp;Стрелки сдвигают выделенный объект/вершину</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Размер:</translation>
    </message>
    <message>
        <source>Hide &amp;small grid</source>
        <translation>Скрывать &amp;мелкую сетку</translation>
    </message>
    <message>
        <source>&amp;Highlight every</source>
        <translation>&amp;Выделять каждую</translation>
    </message>
    <message>
        <source>grid lines</source>
        <translation>линию сетки</translation>
    </message>
    <message>
        <source>&amp;Dotted grid</source>
        <translation>&amp;Точечная сетка</translation>
    </message>
    <message>
        <source>&amp;3D views</source>
        <translation>&amp;3D-виды</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Производительность</translation>
    </message>
    <message>
        <source>&amp;Back clipping plane:</source>
        <translation>&amp;Дальняя плоскость отсечения:</translation>
    </message>
    <message>
        <source>500</source>
        <translation>500</translation>
    </message>
    <message>
        <source>&amp;Filter textures</source>
        <translation>&amp;Фильтровать текстуры</translation>
    </message>
    <message>
        <source>&amp;Multisample antialiasing</source>
        <translation>&amp;Мультисэмплинговое сглаживание</translation>
    </message>
    <message>
        <source>Alpha &amp;blending</source>
        <translation>&amp;Альфа-смешивание</translation>
    </message>
    <message>
        <source>Model &amp;render distance:</source>
        <translation>Дальность &amp;отрисовки моделей:</translation>
    </message>
    <message>
        <source>&amp;Animate models</source>
        <translation>&amp;Анимировать модели</translation>
    </message>
    <message>
        <source>&amp;Energy saving mode</source>
        <translation>&amp;Энергосбережение</translation>
    </message>
    <message>
        <source>&amp;Animate textures</source>
        <translation>Анимировать &amp;текстуры</translation>
    </message>
    <message>
        <source>Cap framerate at 60 fps</source>
        <translation>Ограничить частоту кадров 60 к/с</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Навигация</translation>
    </message>
    <message>
        <source>&amp;Use mouselook navigation</source>
        <translation>&amp;Обзор мышью</translation>
    </message>
    <message>
        <source>&amp;Reverse mouse Y axis</source>
        <translation>&amp;Инвертировать ось Y мыши</translation>
    </message>
    <message>
        <source>Mouse &amp;sensitivity:</source>
        <translation>&amp;Чувствительность мыши:</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>&amp;Forward speed:</source>
        <translation>&amp;Скорость движения:</translation>
    </message>
    <message>
        <source>&amp;Time to top speed:</source>
        <translation>&amp;Время разгона:</translation>
    </message>
    <message>
        <source>0.00</source>
        <translation>0.00</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>сек</translation>
    </message>
    <message>
        <source>Enable &quot;Pen&quot; mode support for &amp;tablets</source>
        <translation>Режим «пера» для &amp;планшетов</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Camera &amp;field of view:</source>
        <translation>&amp;Угол обзора камеры:</translation>
    </message>
    <message>
        <source>90</source>
        <translation>90</translation>
    </message>
    <message>
        <source>Game &amp;Profiles</source>
        <translation>&amp;Игровые профили</translation>
    </message>
    <message>
        <source>&amp;Configuration:</source>
        <translation>&amp;Конфигурация:</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Правка...</translation>
    </message>
    <message>
        <source>Ga&amp;me</source>
        <translation>&amp;Игра</translation>
    </message>
    <message>
        <source>Game Data &amp;Files:</source>
        <translation>&amp;Файлы игровых данных:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Добавить...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Map Type:</source>
        <translation>&amp;Тип карты:</translation>
    </message>
    <message>
        <source>&amp;Texture Format:</source>
        <translation>&amp;Формат текстур:</translation>
    </message>
    <message>
        <source>Default &amp;PointEntity class:</source>
        <translation>Класс &amp;точечной сущности по умолчанию:</translation>
    </message>
    <message>
        <source>Default &amp;SolidEntity class:</source>
        <translation>Класс &amp;твёрдой сущности по умолчанию:</translation>
    </message>
    <message>
        <source>&amp;Enable the game configuration</source>
        <translation>&amp;Включить игровую конфигурацию</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Папки</translation>
    </message>
    <message>
        <source>Game E&amp;xecutable:</source>
        <translation>&amp;Программа игры:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Base Game &amp;Directory:</source>
        <translation>&amp;Основная папка игры:</translation>
    </message>
    <message>
        <source>M&amp;od Directory:</source>
        <translation>Папка &amp;мода:</translation>
    </message>
    <message>
        <source>&amp;Source Maps Directory:</source>
        <translation>Папка &amp;исходных карт:</translation>
    </message>
    <message>
        <source>Model &amp;Viewer:</source>
        <translation>&amp;Просмотрщик моделей:</translation>
    </message>
    <message>
        <source>&amp;Textures</source>
        <translation>&amp;Текстуры</translation>
    </message>
    <message>
        <source>&amp;Textures used:</source>
        <translation>&amp;Используемые текстуры:</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Добавить файлы...</translation>
    </message>
    <message>
        <source>Add &amp;Directory...</source>
        <translation>Добавить &amp;папку...</translation>
    </message>
    <message>
        <source>&amp;Palette File:</source>
        <translation>Файл &amp;палитры:</translation>
    </message>
    <message>
        <source>Texture &amp;Brightness:</source>
        <translation>&amp;Яркость текстур:</translation>
    </message>
    <message>
        <source>Darker</source>
        <translation>Темнее</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Ярче</translation>
    </message>
    <message>
        <source>Default Texture &amp;Scale:</source>
        <translation>&amp;Масштаб текстур по умолчанию:</translation>
    </message>
    <message>
        <source>B&amp;uild Programs</source>
        <translation>&amp;Компиляторы</translation>
    </message>
    <message>
        <source>C&amp;SG Executable:</source>
        <translation>Программа &amp;CSG:</translation>
    </message>
    <message>
        <source>&amp;BSP Executable:</source>
        <translation>Программа &amp;BSP:</translation>
    </message>
    <message>
        <source>&amp;VIS Executable:</source>
        <translation>Программа &amp;VIS:</translation>
    </message>
    <message>
        <source>&amp;LIGHT Executable:</source>
        <translation>Программа &amp;LIGHT:</translation>
    </message>
    <message>
        <source>&amp;Misc</source>
        <translation>&amp;Разное</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервные копии</translation>
    </message>
    <message>
        <source>&amp;Backup existing files on save</source>
        <translation>&amp;Резервная копия файла при сохранении</translation>
    </message>
    <message>
        <source>Enable &amp;autosave</source>
        <translation>Включить &amp;автосохранение</translation>
    </message>
    <message>
        <source>Autosave &amp;modified files only</source>
        <translation>Автосохранять только &amp;изменённые файлы</translation>
    </message>
    <message>
        <source>Use directory of the &amp;current file</source>
        <translation>В папку &amp;текущего файла</translation>
    </message>
    <message>
        <source>Autosave &amp;directory:</source>
        <translation>&amp;Папка автосохранения:</translation>
    </message>
    <message>
        <source>Autosave &amp;every</source>
        <translation>Автосохранение &amp;каждые</translation>
    </message>
    <message>
        <source>min</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>&amp;Keep the last</source>
        <translation>&amp;Хранить последние</translation>
    </message>
    <message>
        <source>files</source>
        <translation>файлов</translation>
    </message>
    <message>
        <source>0 = unlimited</source>
        <translation>0 = без ограничения</translation>
    </message>
    <message>
        <source>&amp;Beep on successful autosave</source>
        <translation>&amp;Звуковой сигнал после автосохранения</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Обновления</translation>
    </message>
    <message>
        <source>Automatically check for &amp;updates on startup</source>
        <translation>Проверять &amp;обновления при запуске</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Пакеты</translation>
    </message>
    <message>
        <source>External</source>
        <translation>Внешние</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Some changes you made will take effect upon restarting %1.</source>
        <translation>Некоторые изменения вступят в силу после перезапуска %1.</translation>
    </message>
    <message>
        <source>Game Data Files (*.fgd)</source>
        <translation>Файлы игровых данных (*.fgd)</translation>
    </message>
    <message>
        <source>Cannot edit FGD that might be in use by some loaded projects.
Please first close all projects that use the profile &quot;%1&quot;.</source>
        <translation>Нельзя править FGD, который может использоваться загруженными проектами.
Сначала закройте все проекты с профилем «%1».</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;, save it and press OK to reload it.</source>
        <translation>Отредактируйте «%1», сохраните его и нажмите OK, чтобы загрузить заново.</translation>
    </message>
    <message>
        <source>Cannot remove FGD that might be in use by some loaded projects.
Please first close all projects that use the profile &quot;%1&quot;.</source>
        <translation>Нельзя удалить FGD, который может использоваться загруженными проектами.
Сначала закройте все проекты с профилем «%1».</translation>
    </message>
    <message>
        <source>Cannot change texture format while some textures are loaded!
Please clear the texture list before modifying the texture format.</source>
        <translation>Нельзя сменить формат текстур, пока загружены текстуры!
Очистите список текстур, прежде чем менять формат.</translation>
    </message>
    <message>
        <source>Cannot change map type while some textures are loaded!
Please clear the texture list before modifying the map type.</source>
        <translation>Нельзя сменить тип карты, пока загружены текстуры!
Очистите список текстур, прежде чем менять тип карты.</translation>
    </message>
    <message>
        <source>Executables (*)</source>
        <translation>Программы (*)</translation>
    </message>
    <message>
        <source>Palette file for the game configuration &quot;%1&quot; was not specified.
This may lead to incorrect loading of textures and other game resources.
It is recommended to browse for a palette file before applying the settings.</source>
        <translation>Для игровой конфигурации «%1» не указан файл палитры.
Текстуры и другие ресурсы игры могут загрузиться неправильно.
Рекомендуется выбрать файл палитры, прежде чем применять настройки.</translation>
    </message>
    <message>
        <source>Palette file for the game configuration &quot;%1&quot; doesn&apos;t exist.
This may lead to incorrect loading of textures and other game resources.
It is recommended to specify an existing palette file before applying the settings.</source>
        <translation>Файл палитры игровой конфигурации «%1» не существует.
Текстуры и другие ресурсы игры могут загрузиться неправильно.
Рекомендуется указать существующий файл палитры, прежде чем применять настройки.</translation>
    </message>
    <message>
        <source>Please set up base directory before adding textures.</source>
        <translation>Укажите основную папку игры, прежде чем добавлять текстуры.</translation>
    </message>
    <message>
        <source>Packages (%1)</source>
        <translation>Пакеты (%1)</translation>
    </message>
    <message>
        <source>Textures (%1)</source>
        <translation>Текстуры (%1)</translation>
    </message>
    <message>
        <source>No texture formats supported!</source>
        <translation>Нет поддерживаемых форматов текстур!</translation>
    </message>
    <message>
        <source>One or more texture files were already added:

%1</source>
        <translation>Некоторые файлы текстур уже добавлены:

%1</translation>
    </message>
    <message>
        <source>Texture directory was already added:

%1</source>
        <translation>Папка текстур уже добавлена:

%1</translation>
    </message>
    <message>
        <source>One or more texture files contain used textures and cannot be removed:

%1</source>
        <translation>Некоторые файлы текстур содержат используемые текстуры и не могут быть удалены:

%1</translation>
    </message>
    <message>
        <source>Palette Files (*.pal)</source>
        <translation>Файлы палитр (*.pal)</translation>
    </message>
</context>
<context>
    <name>cEditGameCfgDialog</name>
    <message>
        <source>Edit Configurations</source>
        <translation>Правка конфигураций</translation>
    </message>
    <message>
        <source>&amp;Configurations:</source>
        <translation>&amp;Конфигурации:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Добавить...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Re&amp;name...</source>
        <translation>&amp;Переименовать...</translation>
    </message>
    <message>
        <source>Add a game</source>
        <translation>Добавить игру</translation>
    </message>
    <message>
        <source>Enter the game&apos;s name:</source>
        <translation>Введите название игры:</translation>
    </message>
    <message>
        <source>New Game</source>
        <translation>Новая игра</translation>
    </message>
    <message>
        <source>Game configuration &quot;%1&quot; is currently in use.
Please close %2 projects using the configuration before you can remove it.</source>
        <translation>Игровая конфигурация «%1» используется.
Закройте проекты с этой конфигурацией (%2), чтобы её удалить.</translation>
    </message>
    <message>
        <source>Are you sure to remove game configuration &quot;%1&quot;?</source>
        <translation>Удалить игровую конфигурацию «%1»?</translation>
    </message>
    <message>
        <source>Rename the game</source>
        <translation>Переименовать игру</translation>
    </message>
    <message>
        <source>Enter new game&apos;s name:</source>
        <translation>Введите новое название игры:</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 (копия)</translation>
    </message>
</context>
<context>
    <name>cEditRunCfgDialog</name>
    <message>
        <source>New Configuration</source>
        <translation>Новая конфигурация</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Are you sure to remove configuration &quot;%1&quot;?</source>
        <translation>Удалить конфигурацию «%1»?</translation>
    </message>
    <message>
        <source>Rename Configuration</source>
        <translation>Переименовать конфигурацию</translation>
    </message>
    <message>
        <source>Enter new configuration&apos;s name:</source>
        <translation>Введите новое имя конфигурации:</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 (копия)</translation>
    </message>
</context>
<context>
    <name>cCustomColorsDialog</name>
    <message>
        <source>Custom Colors</source>
        <translation>Свои цвета</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Choose Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>ColorScheme</name>
    <message>
        <source>Application Global</source>
        <translation>Общий цвет программы</translation>
    </message>
    <message>
        <source>2D Background</source>
        <translation>Фон 2D</translation>
    </message>
    <message>
        <source>2D Major Grid Line</source>
        <translation>Основные линии сетки 2D</translation>
    </message>
    <message>
        <source>2D Minor Grid Line</source>
        <translation>Мелкие линии сетки 2D</translation>
    </message>
    <message>
        <source>2D Axial Line</source>
        <translation>Осевые линии 2D</translation>
    </message>
    <message>
        <source>2D Selection Line</source>
        <translation>Линии выделения 2D</translation>
    </message>
    <message>
        <source>2D Vertex</source>
        <translation>Вершины 2D</translation>
    </message>
    <message>
        <source>2D Camera</source>
        <translation>Камера 2D</translation>
    </message>
    <message>
        <source>3D Background</source>
        <translation>Фон 3D</translation>
    </message>
    <message>
        <source>3D Major Grid Line</source>
        <translation>Основные линии сетки 3D</translation>
    </message>
    <message>
        <source>3D Minor Grid Line</source>
        <translation>Мелкие линии сетки 3D</translation>
    </message>
    <message>
        <source>3D Axial Line</source>
        <translation>Осевые линии 3D</translation>
    </message>
    <message>
        <source>3D Selection Line</source>
        <translation>Линии выделения 3D</translation>
    </message>
    <message>
        <source>Active Selection Line</source>
        <translation>Линии активного выделения</translation>
    </message>
    <message>
        <source>Entity Creation Tool</source>
        <translation>Создание сущностей</translation>
    </message>
    <message>
        <source>Path Creation Tool</source>
        <translation>Создание путей</translation>
    </message>
    <message>
        <source>Brush Creation Tool</source>
        <translation>Создание брашей</translation>
    </message>
    <message>
        <source>Brush Handle</source>
        <translation>Маркеры браша</translation>
    </message>
    <message>
        <source>Selected Object Fill Color</source>
        <translation>Заливка выделенного объекта</translation>
    </message>
    <message>
        <source>Selected Object Line Color</source>
        <translation>Линии выделенного объекта</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <source>Normal Text</source>
        <translation>Обычный текст</translation>
    </message>
    <message>
        <source>Active Text</source>
        <translation>Активный текст</translation>
    </message>
    <message>
        <source>Texture Browser Background</source>
        <translation>Фон обозревателя текстур</translation>
    </message>
    <message>
        <source>Texture Browser Line Color</source>
        <translation>Линии обозревателя текстур</translation>
    </message>
    <message>
        <source>Texture Browser Text Background</source>
        <translation>Фон текста обозревателя текстур</translation>
    </message>
    <message>
        <source>Texture Browser Normal Text</source>
        <translation>Обычный текст обозревателя текстур</translation>
    </message>
    <message>
        <source>Texture Browser Active Text</source>
        <translation>Активный текст обозревателя текстур</translation>
    </message>
    <message>
        <source>Shader Editor Background</source>
        <translation>Фон редактора эффектов</translation>
    </message>
    <message>
        <source>Shader Editor Normal Text</source>
        <translation>Обычный текст редактора эффектов</translation>
    </message>
    <message>
        <source>Shader Editor Error Text</source>
        <translation>Текст ошибок редактора эффектов</translation>
    </message>
    <message>
        <source>Shader Editor Command Identifier</source>
        <translation>Команды в редакторе эффектов</translation>
    </message>
    <message>
        <source>Shader Editor Parameter Identifier</source>
        <translation>Параметры в редакторе эффектов</translation>
    </message>
    <message>
        <source>Shader Editor String Constant</source>
        <translation>Строковые константы в редакторе эффектов</translation>
    </message>
    <message>
        <source>Shader Editor Comment</source>
        <translation>Комментарии в редакторе эффектов</translation>
    </message>
    <message>
        <source>Vertex Bullet</source>
        <translation>Маркер вершины</translation>
    </message>
    <message>
        <source>Edge Bullet</source>
        <translation>Маркер ребра</translation>
    </message>
    <message>
        <source>Patch Exterior Bullet</source>
        <translation>Внешний маркер патча</translation>
    </message>
    <message>
        <source>Patch Interior Bullet</source>
        <translation>Внутренний маркер патча</translation>
    </message>
    <message>
        <source>Selected Bullet</source>
        <translation>Выделенный маркер</translation>
    </message>
    <message>
        <source>Bullet Border</source>
        <translation>Контур маркера</translation>
    </message>
    <message>
        <source>Selected Camera Direction</source>
        <translation>Направление выделенной камеры</translation>
    </message>
    <message>
        <source>Clip Tool Point</source>
        <translation>Точка разрезания</translation>
    </message>
    <message>
        <source>Clip Tool Line</source>
        <translation>Линия разрезания</translation>
    </message>
    <message>
        <source>Clip Tool Line (Invalid)</source>
        <translation>Линия разрезания (неверная)</translation>
    </message>
    <message>
        <source>Clip Tool Result</source>
        <translation>Результат разрезания</translation>
    </message>
    <message>
        <source>Cordon Bounds Bullet</source>
        <translation>Маркер границ кордона</translation>
    </message>
    <message>
        <source>Cordon Bounds Line</source>
        <translation>Линия границ кордона</translation>
    </message>
    <message>
        <source>Default Brush Color</source>
        <translation>Цвет браша по умолчанию</translation>
    </message>
    <message>
        <source>Random Brush Color (Min)</source>
        <translation>Случайный цвет браша (мин.)</translation>
    </message>
    <message>
        <source>Random Brush Color (Max)</source>
        <translation>Случайный цвет браша (макс.)</translation>
    </message>
    <message>
        <source>Random Group Color (Min)</source>
        <translation>Случайный цвет группы (мин.)</translation>
    </message>
    <message>
        <source>Random Group Color (Max)</source>
        <translation>Случайный цвет группы (макс.)</translation>
    </message>
    <message>
        <source>Random Camera Color (Min)</source>
        <translation>Случайный цвет камеры (мин.)</translation>
    </message>
    <message>
        <source>Random Camera Color (Max)</source>
        <translation>Случайный цвет камеры (макс.)</translation>
    </message>
</context>
<context>
    <name>cAboutDialog</name>
    <message>
        <source>Zarvock 1.1</source>
        <translation>Zarvock 1.1</translation>
    </message>
    <message>
        <source>Part of the Kelvane Development Kit</source>
        <translation>Часть Kelvane Development Kit</translation>
    </message>
    <message>
        <source>Developers &amp;&amp; Contributors</source>
        <translation>Разработчики и участники</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;p&gt;&lt;b&gt;Z.A.R.V.&lt;/b&gt; is written by the Z.A.R.V. developers.&lt;/p&gt;&lt;p&gt;Thanks to the level designers who tried the early builds and told us what got in their way.&lt;/p&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;p&gt;&lt;b&gt;Z.A.R.V.&lt;/b&gt; написан разработчиками Z.A.R.V.&lt;/p&gt;&lt;p&gt;Спасибо дизайнерам уровней, которые пробовали ранние сборки и рассказывали, что им мешало.&lt;/p&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Лицензия</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;p&gt;When Z.A.R.V. comes with the Kelvane Development Kit, the kit&apos;s licence applies. The stand-alone editor is provided as is, without any warranty.&lt;/p&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;p&gt;Когда Z.A.R.V. поставляется с Kelvane Development Kit, действует лицензия этого набора. Отдельный редактор предоставляется как есть, без каких-либо гарантий.&lt;/p&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;p&gt;Z.A.R.V. is free. If it helps you build your maps, please consider a &lt;a href=&quot;DONATION_URL&quot;&gt;donation&lt;/a&gt; to its development.&lt;/p&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;p&gt;Z.A.R.V. бесплатен. Если он помогает вам строить карты, поддержите его разработку &lt;a href=&quot;DONATION_URL&quot;&gt;пожертвованием&lt;/a&gt;.&lt;/p&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BETA VERSION   -   BETA VERSION   -   BETA VERSION   -   BETA VERSION   -   BETA VERSION</source>
        <translation>БЕТА-ВЕРСИЯ   -   БЕТА-ВЕРСИЯ   -   БЕТА-ВЕРСИЯ   -   БЕТА-ВЕРСИЯ   -   БЕТА-ВЕРСИЯ</translation>
    </message>
    <message>
        <source>Z.A.R.V. 1.1.%1 (64-bit)</source>
        <translation>Z.A.R.V. 1.1.%1 (64 бита)</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
</context>
<context>
    <name>cRunMapDialog</name>
    <message>
        <source>Run Map</source>
        <translation>Запуск карты</translation>
    </message>
    <message>
        <source>The run configurations could not be saved to &quot;%1&quot; (%2).
The file keeps what it held before; they are saved again when the program closes.</source>
        <translation>Не удалось сохранить конфигурации запуска в «%1» (%2).
В файле осталось прежнее содержимое; сохранение повторится при закрытии программы.</translation>
    </message>
    <message>
        <source>The run configurations are not saved: &quot;%1&quot; could not be read (%2), so it is kept as it was.
What you change is used until the program closes.</source>
        <translation>Конфигурации запуска не сохраняются: «%1» не удалось прочитать (%2), поэтому файл оставлен как был.
Изменённое вами действует до закрытия программы.</translation>
    </message>
    <message>
        <source>&amp;Additional game parameters:</source>
        <translation>&amp;Дополнительные параметры игры:</translation>
    </message>
    <message>
        <source>Run CSG</source>
        <translation>Запуск CSG</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычно</translation>
    </message>
    <message>
        <source>Entities only</source>
        <translation>Только сущности</translation>
    </message>
    <message>
        <source>Run BSP</source>
        <translation>Запуск BSP</translation>
    </message>
    <message>
        <source>Run VIS</source>
        <translation>Запуск VIS</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстро</translation>
    </message>
    <message>
        <source>Run LIGHT</source>
        <translation>Запуск LIGHT</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>Тщательно</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t run the game</source>
        <translation>&amp;Не запускать игру</translation>
    </message>
    <message>
        <source>&amp;Configurations:</source>
        <translation>&amp;Конфигурации:</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Правка...</translation>
    </message>
    <message>
        <source>Command Properties</source>
        <translation>Свойства команды</translation>
    </message>
    <message>
        <source>Co&amp;mmand:</source>
        <translation>&amp;Команда:</translation>
    </message>
    <message>
        <source>Cmd&amp;s</source>
        <translation>Ко&amp;манды</translation>
    </message>
    <message>
        <source>&amp;Parameters:</source>
        <translation>&amp;Параметры:</translation>
    </message>
    <message>
        <source>P&amp;arms</source>
        <translation>П&amp;арам.</translation>
    </message>
    <message>
        <source>&amp;Ensure File Post-exists:</source>
        <translation>&amp;Проверить файл после:</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Файлы</translation>
    </message>
    <message>
        <source>Use &amp;Process Window</source>
        <translation>Окно &amp;компиляции</translation>
    </message>
    <message>
        <source>&amp;Wait for Termination</source>
        <translation>&amp;Ждать завершения</translation>
    </message>
    <message>
        <source>Compile/Run Commands</source>
        <translation>Команды компиляции и запуска</translation>
    </message>
    <message>
        <source>Ne&amp;w</source>
        <translation>&amp;Новая</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Выше</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Н&amp;иже</translation>
    </message>
    <message>
        <source>Save &amp;visible objects only</source>
        <translation>Сохранять только &amp;видимые объекты</translation>
    </message>
    <message>
        <source>&amp;Expert</source>
        <translation>&amp;Эксперт</translation>
    </message>
    <message>
        <source>Executable...</source>
        <translation>Программа...</translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation>Сменить папку</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Копировать файл</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Удалить файл</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Переименовать файл</translation>
    </message>
    <message>
        <source>CSG Program</source>
        <translation>Программа CSG</translation>
    </message>
    <message>
        <source>BSP Program</source>
        <translation>Программа BSP</translation>
    </message>
    <message>
        <source>VIS Program</source>
        <translation>Программа VIS</translation>
    </message>
    <message>
        <source>LIGHT Program</source>
        <translation>Программа LIGHT</translation>
    </message>
    <message>
        <source>Game Program</source>
        <translation>Программа игры</translation>
    </message>
    <message>
        <source>Map Filename (no extension)</source>
        <translation>Имя файла карты (без расширения)</translation>
    </message>
    <message>
        <source>Map Filename (with extension)</source>
        <translation>Имя файла карты (с расширением)</translation>
    </message>
    <message>
        <source>Map Path (no filename)</source>
        <translation>Путь к карте (без имени файла)</translation>
    </message>
    <message>
        <source>Game Executable Directory</source>
        <translation>Папка программы игры</translation>
    </message>
    <message>
        <source>Compiled Maps Directory</source>
        <translation>Папка скомпилированных карт</translation>
    </message>
    <message>
        <source>Game Directory</source>
        <translation>Папка игры</translation>
    </message>
    <message>
        <source>Mod Directory</source>
        <translation>Папка мода</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Compiled Map</source>
        <translation>Скомпилированная карта</translation>
    </message>
    <message>
        <source>Portal File</source>
        <translation>Файл порталов</translation>
    </message>
    <message>
        <source>Compiled Map Filename</source>
        <translation>Имя файла скомпилированной карты</translation>
    </message>
    <message>
        <source>Compiled Map Path (no filename)</source>
        <translation>Путь к скомпилированной карте (без имени файла)</translation>
    </message>
    <message>
        <source>Run Map [Advanced]</source>
        <translation>Запуск карты [расширенный]</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Обычный</translation>
    </message>
    <message>
        <source>Executables (*)</source>
        <translation>Программы (*)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Are you sure to remove the command #%1?

%2 %3</source>
        <translation>Удалить команду №%1?

%2 %3</translation>
    </message>
</context>
<context>
    <name>RunCommand</name>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation>Сменить папку</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Копировать файл</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Переименовать файл</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Удалить файл</translation>
    </message>
</context>
<context>
    <name>cRunMapOutput</name>
    <message>
        <source>
** Executing...
** Command: %1
** Source: %2
** Destination: %3
</source>
        <translation>
** Выполняется...
** Команда: %1
** Источник: %2
** Назначение: %3
</translation>
    </message>
    <message>
        <source>
** Executing...
** Command: %1
** Parameters: %2
</source>
        <translation>
** Выполняется...
** Команда: %1
** Параметры: %2
</translation>
    </message>
    <message>
        <source>Compile Process Window</source>
        <translation>Окно компиляции</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>&amp;Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>* The game was not started: the game configuration &quot;%1&quot; names no game program.
  Set it in Tools &gt; Options... &gt; Game Profiles &gt; Directories &gt; Game Executable.
</source>
        <translation>* Игра не запущена: в игровой конфигурации «%1» не указана программа игры.
  Укажите её в Инструменты &gt; Настройки... &gt; Игровые профили &gt; Папки &gt; Программа игры.
</translation>
    </message>
    <message>
        <source>* No compile stage ran: the game configuration &quot;%1&quot; names no CSG, BSP, VIS or LIGHT program.
  Set them in Tools &gt; Options... &gt; Game Profiles &gt; Build Programs.
</source>
        <translation>* Ни один этап компиляции не запущен: в игровой конфигурации «%1» не указаны программы CSG, BSP, VIS или LIGHT.
  Укажите их в Инструменты &gt; Настройки... &gt; Игровые профили &gt; Компиляторы.
</translation>
    </message>
    <message>
        <source>* The run stopped: %1 %2.
</source>
        <translation>* Запуск остановлен: %1 %2.
</translation>
    </message>
    <message>
        <source>* The run stopped at the %1 stage: %2 %3.
</source>
        <translation>* Запуск остановлен на этапе %1: %2 %3.
</translation>
    </message>
    <message>
        <source>* %1
* %2 gave the error message:
   &quot;%3&quot;
</source>
        <translation>* %1
* Сообщение об ошибке от %2:
   «%3»
</translation>
    </message>
    <message>
        <source>* The source is kept:
   %1
</source>
        <translation>* Исходный файл оставлен на месте:
   %1
</translation>
    </message>
    <message>
        <source>* %1:
   Source: %2
   Destination: %3
* %4 gave the error message:
   &quot;%5&quot;
</source>
        <translation>* %1:
   Источник: %2
   Назначение: %3
* Сообщение об ошибке от %4:
   «%5»
</translation>
    </message>
    <message>
        <source>Could not copy the file</source>
        <translation>Не удалось скопировать файл</translation>
    </message>
    <message>
        <source>Could not rename the file</source>
        <translation>Не удалось переименовать файл</translation>
    </message>
    <message>
        <source>* %1:
   Source: %2
   Destination: %3
* %4
</source>
        <translation>* %1:
   Источник: %2
   Назначение: %3
* %4
</translation>
    </message>
    <message>
        <source>The file belongs to another user and is not overwritten</source>
        <translation>Файл принадлежит другому пользователю и не перезаписывается</translation>
    </message>
    <message>
        <source>The file is read-only and is not overwritten</source>
        <translation>Файл доступен только для чтения и не перезаписывается</translation>
    </message>
    <message>
        <source>The file was copied, but its source could not be removed</source>
        <translation>Файл скопирован, но исходный файл не удалось удалить</translation>
    </message>
    <message>
        <source>* The source and the destination are one file: nothing to do.
</source>
        <translation>* Источник и назначение — один и тот же файл: делать нечего.
</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not built.
Do you want to continue?</source>
        <translation>Файл «%1» не собран.
Продолжить?</translation>
    </message>
    <message>
        <source>Compile process is still running.
Would you like to interrupt it?</source>
        <translation>Компиляция ещё идёт.
Прервать её?</translation>
    </message>
    <message>
        <source>Do you want to execute the same compile commands?</source>
        <translation>Выполнить те же команды компиляции ещё раз?</translation>
    </message>
</context>
<context>
    <name>cShaderEditDialog</name>
    <message>
        <source>Edit Effects</source>
        <translation>Редактор эффектов</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Скрипт</translation>
    </message>
    <message>
        <source>&amp;New effect...</source>
        <translation>&amp;Новый эффект...</translation>
    </message>
    <message>
        <source>&amp;Delete effect</source>
        <translation>&amp;Удалить эффект</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>(Enter filter string)</source>
        <translation>(Введите строку фильтра)</translation>
    </message>
    <message>
        <source>Script was not modified since the previous build.
Do you want to rebuild it anyway?</source>
        <translation>Скрипт не менялся с прошлой сборки.
Собрать его заново?</translation>
    </message>
    <message>
        <source>BUILD FAILED: %1 error(s)</source>
        <translation>СБОРКА НЕ УДАЛАСЬ: ошибок: %1</translation>
    </message>
    <message>
        <source>Effect &quot;%1&quot; is defined elsewhere.
Only custom effects that were not saved can be deleted.</source>
        <translation>Эффект «%1» определён в другом месте.
Удалять можно только свои несохранённые эффекты.</translation>
    </message>
    <message>
        <source>Effect &quot;%1&quot; is in use and cannot be deleted!</source>
        <translation>Эффект «%1» используется и не может быть удалён!</translation>
    </message>
    <message>
        <source>Are you sure to delete effect &quot;%1&quot;?</source>
        <translation>Удалить эффект «%1»?</translation>
    </message>
    <message>
        <source>Couldn&apos;t write effect package:

%1</source>
        <translation>Не удалось записать пакет эффектов:

%1</translation>
    </message>
    <message>
        <source>If you select &apos;Discard&apos;, changes will take effect until restarting %1, and all newly created effects will be lost.</source>
        <translation>Если выбрать «Отклонить», изменения будут действовать до перезапуска %1, а все новые эффекты будут потеряны.</translation>
    </message>
    <message>
        <source>There are %1 effects modified.
Do you want to save changes?</source>
        <translation>Изменено эффектов: %1.
Сохранить изменения?</translation>
    </message>
    <message>
        <source>Do you want to add it to the package list?</source>
        <translation>Добавить его в список пакетов?</translation>
    </message>
    <message>
        <source>Effect file is not referenced in the game configuration &quot;%1&quot;.</source>
        <translation>Файл эффектов не указан в игровой конфигурации «%1».</translation>
    </message>
</context>
<context>
    <name>cShaderEditScript</name>
    <message>
        <source>&lt;b&gt;Error:&lt;/b&gt; %1</source>
        <translation>&lt;b&gt;Ошибка:&lt;/b&gt; %1</translation>
    </message>
</context>
<context>
    <name>QCustomAction</name>
    <message>
        <source>Plane</source>
        <translation>Плоскость</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Куб</translation>
    </message>
    <message>
        <source>Cylinder</source>
        <translation>Цилиндр</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>Сфера</translation>
    </message>
    <message>
        <source>Teapot</source>
        <translation>Чайник</translation>
    </message>
    <message>
        <source>Show wireframe</source>
        <translation>Показать каркас</translation>
    </message>
    <message>
        <source>Show normals</source>
        <translation>Показать нормали</translation>
    </message>
    <message>
        <source>Auto-rotation</source>
        <translation>Автоповорот</translation>
    </message>
    <message>
        <source>Create default script for image</source>
        <translation>Создать стандартный скрипт для изображения</translation>
    </message>
    <message>
        <source>Load script from a effect file</source>
        <translation>Загрузить скрипт из файла эффектов</translation>
    </message>
    <message>
        <source>Save script to the current effect file</source>
        <translation>Сохранить скрипт в текущий файл эффектов</translation>
    </message>
    <message>
        <source>Save script to a new effect file</source>
        <translation>Сохранить скрипт в новый файл эффектов</translation>
    </message>
    <message>
        <source>Check script for errors</source>
        <translation>Проверить скрипт на ошибки</translation>
    </message>
    <message>
        <source>Build script</source>
        <translation>Собрать скрипт</translation>
    </message>
    <message>
        <source>Toggle auto-indentation</source>
        <translation>Автоотступ вкл/выкл</translation>
    </message>
    <message>
        <source>Toggle auto-completion</source>
        <translation>Автодополнение вкл/выкл</translation>
    </message>
    <message>
        <source>Re-format script text</source>
        <translation>Переформатировать текст скрипта</translation>
    </message>
</context>
<context>
    <name>cMainWindow</name>
    <message>
        <source>Split face (Vertex Manipulation)</source>
        <translation>Разрезать грань (правка вершин)</translation>
    </message>
    <message>
        <source>Scale vertices (Vertex Manipulation)</source>
        <translation>Масштабировать вершины (правка вершин)</translation>
    </message>
    <message>
        <source>Triangulate faces (Vertex Manipulation)</source>
        <translation>Разбить грани на треугольники (правка вершин)</translation>
    </message>
    <message>
        <source>Weld vertices (Vertex Manipulation)</source>
        <translation>Слить вершины (правка вершин)</translation>
    </message>
    <message>
        <source>Increment 2D layout / 3D rendermode</source>
        <translation>Следующая раскладка 2D / режим отрисовки 3D</translation>
    </message>
    <message>
        <source>Decrement 2D layout / 3D rendermode</source>
        <translation>Предыдущая раскладка 2D / режим отрисовки 3D</translation>
    </message>
    <message>
        <source>Toggle texture filtering</source>
        <translation>Фильтрация текстур вкл/выкл</translation>
    </message>
    <message>
        <source>Toggle clipping sizes (Clipping Tool)</source>
        <translation>Показ размеров при разрезании вкл/выкл (разрезание)</translation>
    </message>
    <message>
        <source>Toggle 3D auto-selection by mouse dragging</source>
        <translation>Автовыделение в 3D перетаскиванием мыши вкл/выкл</translation>
    </message>
    <message>
        <source>Toggle depth test for selection overlay</source>
        <translation>Проверка глубины для подсветки выделения вкл/выкл</translation>
    </message>
    <message>
        <source>Toggle free-look mode</source>
        <translation>Свободный обзор вкл/выкл</translation>
    </message>
    <message>
        <source>Maximize current view</source>
        <translation>Развернуть текущий вид</translation>
    </message>
    <message>
        <source>Set mode &quot;Lift + Select&quot; (Texture Tool)</source>
        <translation>Режим «Взять + выделить» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Lift&quot; (Texture Tool)</source>
        <translation>Режим «Взять» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Select&quot; (Texture Tool)</source>
        <translation>Режим «Выделить» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Apply (texture only)&quot; (Texture Tool)</source>
        <translation>Режим «Применить (только текстуру)» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Apply (texture + values)&quot; (Texture Tool)</source>
        <translation>Режим «Применить (текстуру + значения)» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Apply (texture + axes + values)&quot; (Texture Tool)</source>
        <translation>Режим «Применить (текстуру + оси + значения)» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;NULL to Selected&quot; (Texture Tool)</source>
        <translation>Режим «NULL на выделенные» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;NULL to Unselected&quot; (Texture Tool)</source>
        <translation>Режим «NULL на невыделенные» (текстуры)</translation>
    </message>
    <message>
        <source>Set mode &quot;Align to View&quot; (Texture Tool)</source>
        <translation>Режим «Выровнять по виду» (текстуры)</translation>
    </message>
    <message>
        <source>Interrupt compile process (Compile Process Window)</source>
        <translation>Прервать компиляцию (окно компиляции)</translation>
    </message>
    <message>
        <source>Previous camera (Camera Tool)</source>
        <translation>Предыдущая камера (камера)</translation>
    </message>
    <message>
        <source>Next camera (Camera Tool)</source>
        <translation>Следующая камера (камера)</translation>
    </message>
    <message>
        <source>Z.A.R.V.</source>
        <translation>Z.A.R.V.</translation>
    </message>
    <message>
        <source>%1 initialized (PE %2 build %3 %4)</source>
        <translation>%1 запущен (PE %2, сборка %3 %4)</translation>
    </message>
    <message>
        <source>%1 Projects (*.%2)</source>
        <translation>Проекты %1 (*.%2)</translation>
    </message>
</context>
<context>
    <name>MapDocument</name>
    <message>
        <source>Save Project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Map Projects (*.zmf)</source>
        <translation>Проекты карт (*.zmf)</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>&quot;%1&quot; was written, but its folder could not be confirmed on the disk.
The file holds what was saved; should the system stop before the disk has the folder, the version it replaced may come back.</source>
        <translation>Файл &quot;%1&quot; записан, но его папку не удалось подтвердить на диске.
В файле то, что сохранено; если система остановится раньше, чем диск запишет папку, может вернуться заменённая им версия.</translation>
    </message>
    <message>
        <source>These files were written, but their folders could not be confirmed on the disk. Each holds what was saved; should the system stop before the disk has its folder, the version it replaced may come back:

%1</source>
        <translation>Эти файлы записаны, но их папки не удалось подтвердить на диске. В каждом то, что сохранено; если система остановится раньше, чем диск запишет его папку, может вернуться заменённая им версия:

%1</translation>
    </message>
    <message>
        <source>These files could not be read when the program started, so what it did not read from them was not written over them:

%1</source>
        <translation>Эти файлы не удалось прочитать при запуске программы, поэтому то, что из них не прочитано, не записано поверх них:

%1</translation>
    </message>
    <message>
        <source>the file is kept as it was; the %1 of this session were not saved</source>
        <translation>файл оставлен как был; %1 этого сеанса не сохранены</translation>
    </message>
    <message>
        <source>game configurations</source>
        <translation>конфигурации игр</translation>
    </message>
    <message>
        <source>run configurations</source>
        <translation>конфигурации запуска</translation>
    </message>
    <message>
        <source>not written, as this session changed none of its settings</source>
        <translation>не записан: в этом сеансе ни одна его настройка не изменена</translation>
    </message>
    <message>
        <source>only what this session changed was written into it: %1</source>
        <translation>в него записано только изменённое в этом сеансе: %1</translation>
    </message>
    <message>
        <source>what this session changed was not saved, as the file could not be written (%1): %2</source>
        <translation>изменённое в этом сеансе не сохранено, так как файл не удалось записать (%1): %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
</context>
</TS>
